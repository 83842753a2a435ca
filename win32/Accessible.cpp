/*
 * Answers an accessibility client's request for a control with a wrapper around the platform's
 * standard IAccessible, which changes only selected answers and forwards the rest. The entry
 * points near the end each hand Answer a small factory; Answer gets the system libraries through
 * Ole, creates the standard object, wraps it, and turns the wrapper into the LRESULT for
 * WM_GETOBJECT. From then on the wrapper lives by its COM reference count and can outlast the
 * call. The loaded function pointers are shared state, and the string and variant helpers call
 * them unchecked, so no wrapper may be made before Ready has said yes. EndCom comes last, on the
 * thread that started COM.
 */
#include "Accessible.h"

#include <oleacc.h>

#include <string>

#include "AccessibleNames.h"
#include "CheckListBox.h"
#include "Win32Text.h"

namespace accessible {
namespace {

// Only a screen reader (or another accessibility client) asks for these: oleacc and COM, with
// ole32, oleaut32 and what they load, come at its first question instead of at every start.
struct TOle {
    // decltype takes the exact signature from the SDK headers without linking to the function.
    // Null means not found.
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&SysAllocStringLen) sysAllocStringLen = nullptr;
    decltype(&VariantInit) variantInit = nullptr;
    decltype(&CoUninitialize) coUninitialize = nullptr;
    // True while a successful CoInitializeEx still has to be balanced. S_FALSE, the answer on a
    // thread where COM already runs, counts as success and needs its CoUninitialize too.
    bool comStarted = false;
    // Leaves comStarted out on purpose: CoInitializeEx also fails when the thread already runs COM
    // in another mode, and COM is usable then.
    bool Ready() const {
        return createStdAccessibleObject && lresultFromObject && sysAllocStringLen && variantInit;
    }
};

// T is deduced from the pointer passed in, and nothing checks it against the name, so the two must
// agree at each call. A library that did not load leaves the pointer null, and a missing export
// sets it to null, so Ready has only the pointers to test.
template <typename T>
void Resolve(HMODULE module, const char* name, T& function) {
    // Through the generic function type, which GCC lets any function pointer become.
    if (module)
        function = reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Lets EndCom find out whether Ole has ever run without calling it, which would itself load the
// libraries.
bool oleLoaded = false;

// The static's initialiser runs once, at the first call. A library that fails to load then is not
// tried again, and the modules are not freed here because the pointers into them stay in use.
TOle& Ole() {
    static TOle ole = [] {
        oleLoaded = true;
        TOle loaded;
        // From the system's folder only, never from the program's or the current one.
        const auto load = [](const wchar_t* dll) {
            return LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        };
        const HMODULE ole32 = load(L"ole32.dll");
        const HMODULE oleaut32 = load(L"oleaut32.dll");
        const HMODULE oleacc = load(L"oleacc.dll");
        Resolve(oleacc, "CreateStdAccessibleObject", loaded.createStdAccessibleObject);
        Resolve(oleacc, "LresultFromObject", loaded.lresultFromObject);
        Resolve(oleaut32, "SysAllocStringLen", loaded.sysAllocStringLen);
        Resolve(oleaut32, "VariantInit", loaded.variantInit);
        decltype(&CoInitializeEx) coInitializeEx = nullptr;
        Resolve(ole32, "CoInitializeEx", coInitializeEx);
        // Looked up before COM is started: if it is missing, the condition below leaves COM
        // unstarted, since the start could not be balanced later.
        Resolve(ole32, "CoUninitialize", loaded.coUninitialize);
        // The answers are marshaled to the reader's process through COM, on this (the
        // window's) thread.
        loaded.comStarted = coInitializeEx && loaded.coUninitialize &&
                            SUCCEEDED(coInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        return loaded;
    }();
    return ole;
}

// Copies by length, so an empty text becomes an empty BSTR rather than a null one. The client that
// receives the string owns it and frees it.
BSTR Bstr(const std::wstring& text) {
    return Ole().sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// An out parameter may arrive with garbage in it. VariantInit only marks it empty, where
// VariantClear would try to free what the garbage seems to hold.
void InitVariant(VARIANT* variant) {
    Ole().variantInit(variant);
}

// The type is tested first because lVal has a meaning only in a VT_I4 variant.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Passes every question to the platform's proxy of the control; the subclasses answer the
// ones the proxy gets wrong.
class TProxy : public IAccessible {
public:
    // Takes over the caller's reference to the standard object without an AddRef; the destructor
    // gives it back.
    TProxy(HWND control, IAccessible* standard) : control_(control), standard_(standard) {}
    // Virtual because Release deletes through a TProxy pointer, and a subclass may have members of
    // its own to destroy.
    virtual ~TProxy() { standard_->Release(); }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        // All three interfaces are answered with the same pointer, so a client that compares
        // IUnknown pointers recognises one object.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // Nothing of the platform's proxy beyond IAccessible: an interface of another object
        // would break the identity that marshaling to a reader's process relies on.
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    // The count is kept in a local because references_ no longer exists once the object has
    // deleted itself.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: readers use the IAccessible methods themselves.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, lcid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, lcid, ids);
    }
    // Runs on the standard object, so a property asked for by its DISPID gets the platform's
    // answer, not a subclass's.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argError) override {
        return standard_->Invoke(id, iid, lcid, flags, params, result, exception, argError);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
        return standard_->get_accChild(child, dispatch);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

protected:
    // Not owned: a client can hold the proxy for longer than the window exists.
    HWND control_;
    IAccessible* standard_;

private:
    // Starts with the creator's own reference, which Answer drops once the result is made.
    LONG references_ = 1;
};

// Replaces the name of the control itself; child ids keep their standard names. The name is a copy
// made at construction, so a proxy that a client still holds goes on giving the old one after the
// text changes.
class TNamedProxy : public TProxy {
public:
    TNamedProxy(HWND control, IAccessible* standard, std::wstring name)
        : TProxy(control, standard), name_(std::move(name)) {}
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        if (!IsSelf(child)) return TProxy::get_accName(child, name);
        *name = Bstr(name_);
        return S_OK;
    }

private:
    std::wstring name_;
};

// An alert whose name is the text to be read: screen readers speak an alert's name when the
// alert event names it, wherever the focus is.
class TAlertProxy final : public TNamedProxy {
public:
    using TNamedProxy::TNamedProxy;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        if (!IsSelf(child)) return TNamedProxy::get_accRole(child, role);
        InitVariant(role);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_ALERT;
        return S_OK;
    }
};

// Presents each line of the list as a check button with a child id of its own. It stores nothing
// about the lines: every answer is read from the TCheckListBox at that moment, so a proxy held for
// long still follows the list.
class TCheckListProxy final : public TProxy {
public:
    using TProxy::TProxy;

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        // Tested before the child id, because Line gives -1 for a missing list object as well;
        // this way that case is E_FAIL and a bad id is E_INVALIDARG.
        TCheckListBox* list = List();
        if (!list) return E_FAIL;
        if (IsSelf(child)) {
            *name = Bstr(list->AccessibleName());
            return S_OK;
        }
        const int line = Line(child);
        if (line < 0) return E_INVALIDARG;
        *name = Bstr(list->LineText(line));
        return S_OK;
    }
    // The text is chosen by the line's index alone, so reordering the lines changes which
    // description each one gets.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!description) return E_POINTER;
        const int line = Line(child);
        // The -1 stands for the list itself, an id out of range or a missing list object; all
        // three are left to the standard object to answer.
        if (line < 0) return TProxy::get_accDescription(child, description);
        *description = Bstr(win32::Utf8ToWide(form::LineAccessibleDescription(line)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        if (Line(child) < 0) return TProxy::get_accRole(child, role);
        InitVariant(role);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_CHECKBUTTON;
        return S_OK;
    }
    // Clients walk the child ids from 1 to this count, so it must stay the same number that Line
    // takes as its upper limit.
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        TCheckListBox* list = List();
        if (!list) return E_FAIL;
        *count = list->Count();
        return S_OK;
    }
    // S_FALSE with a null pointer says that the child exists but has no object of its own; the
    // client then passes the id to the list's methods. Id 0 is the list, not a child of it, and is
    // refused.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
        if (!dispatch) return E_POINTER;
        *dispatch = nullptr;
        // The lines are simple elements of the list, reached by their child ids.
        return Line(child) >= 0 ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        const int line = Line(child);
        if (line < 0) return TProxy::get_accState(child, state);
        // Not null here, since Line gives -1 when there is no list object.
        TCheckListBox* list = List();
        long flags = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        // With nothing selected the message returns LB_ERR, which is -1 and so equals no line.
        // Windows gives the focus to the whole list box, so the current line counts as focused
        // only while the control has it.
        if (SendMessageW(control_, LB_GETCURSEL, 0, 0) == line) {
            flags |= STATE_SYSTEM_SELECTED;
            if (GetFocus() == control_) flags |= STATE_SYSTEM_FOCUSED;
        }
        if (list->Checked(line)) flags |= STATE_SYSTEM_CHECKED;
        InitVariant(state);
        state->vt = VT_I4;
        state->lVal = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        const int line = Line(child);
        if (line < 0) return TProxy::accLocation(left, top, width, height, child);
        if (!left || !top || !width || !height) return E_POINTER;
        RECT rect{};
        if (SendMessageW(control_, LB_GETITEMRECT, WPARAM(line), reinterpret_cast<LPARAM>(&rect)) ==
            LB_ERR)
            return E_FAIL;
        // The list box gives client coordinates and the client expects screen ones. The RECT is
        // converted as its two corners: with the client area at (300, 200), (10, 20)-(110, 36)
        // becomes (310, 220)-(410, 236), reported as left 310, top 220, width 100, height 16.
        MapWindowPoints(control_, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }
    // Names what accDoDefaultAction would do now, not the present state: a checked line answers
    // with the word for unchecking.
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!action) return E_POINTER;
        const int line = Line(child);
        if (line < 0) return TProxy::get_accDefaultAction(child, action);
        // "Check" / "Uncheck", as the window's own texts, in Russian.
        *action = Bstr(List()->Checked(line)
                           ? L"\u0421\u043D\u044F\u0442\u044C"
                           : L"\u0423\u0441\u0442\u0430\u043D\u043E\u0432\u0438\u0442\u044C");
        return S_OK;
    }
    // The change goes to the same object that the checked state is read from, so no copy here has
    // to be kept in step.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        const int line = Line(child);
        if (line < 0) return TProxy::accDoDefaultAction(child);
        List()->Toggle(line);
        return S_OK;
    }

private:
    // Looked up at each call instead of being stored, because the proxy's life is not tied to the
    // list's.
    TCheckListBox* List() const { return TCheckListBox::FromHandle(control_); }
    // The line of a child id, or -1 for the list itself or an id it does not have.
    int Line(const VARIANT& child) const {
        TCheckListBox* list = List();
        if (!list || child.vt != VT_I4 || child.lVal < 1 || child.lVal > list->Count()) return -1;
        return child.lVal - 1;
    }
};

// Returns 0 when no proxy could be made. An error from LresultFromObject is passed on as it
// stands, in the result.
template <class TMake>
LRESULT Answer(HWND control, WPARAM wParam, TMake make) {
    const TOle& ole = Ole();
    if (!ole.Ready()) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(ole.createStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    // The proxy now owns the standard object, so only the proxy is released below.
    IAccessible* proxy = make(standard);
    const LRESULT result = ole.lresultFromObject(__uuidof(IAccessible), wParam, proxy);
    // Drops the creator's reference. What LresultFromObject took for the client keeps the proxy
    // alive; if it took nothing, this deletes the proxy and with it the standard object.
    proxy->Release();
    return result;
}

}  // namespace

// The lambda may capture by reference because Answer calls it before returning, and the proxy
// copies the name, so the caller's string need only last for this call.
LRESULT NamedClient(HWND control, WPARAM wParam, const std::wstring& name) {
    return Answer(control, wParam,
                  [&](IAccessible* standard) { return new TNamedProxy(control, standard, name); });
}

LRESULT AlertClient(HWND control, WPARAM wParam, const std::wstring& text) {
    return Answer(control, wParam,
                  [&](IAccessible* standard) { return new TAlertProxy(control, standard, text); });
}

// Takes no text, as the proxy asks the list object for its name and lines.
LRESULT CheckListClient(HWND list, WPARAM wParam) {
    return Answer(list, wParam,
                  [&](IAccessible* standard) { return new TCheckListProxy(list, standard); });
}

// Does nothing if no client ever asked. COM counts its starts per thread, so this must run on the
// thread of the first request. Clearing the flag makes a second call harmless, and Ole does not
// start COM again afterwards.
void EndCom() {
    if (!oleLoaded) return;
    TOle& ole = Ole();
    if (ole.comStarted) ole.coUninitialize();
    ole.comStarted = false;
}

}  // namespace accessible
