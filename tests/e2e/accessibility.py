# What a screen reader finds in the running window over AT-SPI, and what it hears when lines
# are ticked by Space, by the toggle action, by typing in the field and by text set through
# AT-SPI; where its focus goes when a list is entered, where the field's caret stands, and
# the value it is told after a tick. Run by accessibility.sh, which starts the program once the file given as the first
# argument exists; keys and clicks go through xdotool.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

LIST_NAMES = [
    "Байт 1, Общего назначения",
    "Байт 2, Общего назначения",
    "Байт 3, Общего назначения",
    "Байт 4, Состояние переключателей",
    "Байт 5, Фискальная память",
    "Байт 6, Фискальная память",
]


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def pump(seconds):
    """Lets AT-SPI events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def eventually(predicate, seconds=5.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        pump(0.05)
    return predicate()


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "fpstatus":
                return app
        time.sleep(0.1)
    fail("no application fpstatus on the accessibility bus")


def checked(line):
    return line.getState().contains(pyatspi.STATE_CHECKED)


def checkable(line):
    # A reader says "not checked" for a check box, or for anything that says it is checkable.
    return line.getRole() == pyatspi.ROLE_CHECK_BOX or line.getState().contains(
        pyatspi.STATE_CHECKABLE)


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def click(x, y):
    xdotool("mousemove", x, y, "click", 1)


def centre(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


heard = []


def on_checked(event):
    line = event.source
    heard.append((line.parent.name, line.getIndexInParent(), event.detail1))


focused = []  # every object that took the focus, in order
notices = []  # the notifications that appeared


def on_focused(event):
    if event.detail1:
        focused.append(event.source)


def on_showing(event):
    if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
        notices.append(event.source.name)


def expect_notices(expected, what):
    eventually(lambda: len(notices) >= len(expected))
    pump(0.3)
    got = list(notices)
    notices.clear()
    if got != expected:
        fail(f"{what}: told {got}, expected {expected}")


def expect_heard(expected, what):
    eventually(lambda: len(heard) >= len(expected))
    pump(0.3)  # anything more would be one announcement too many
    got = sorted(heard)
    heard.clear()
    if got != sorted(expected):
        fail(f"{what}: heard {got}, expected {sorted(expected)}")


pyatspi.Registry.registerEventListener(on_checked, "object:state-changed:checked")
pyatspi.Registry.registerEventListener(on_focused, "object:state-changed:focused")
pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
with open(sys.argv[1], "w"):
    pass  # the program may start now

app = find_application()
everything = list(walk(app))
lists = [o for o in everything if o.getRole() == pyatspi.ROLE_LIST]
names = [o.name for o in lists]
if names != LIST_NAMES:
    fail(f"the lists are named {names}")
labels = [
    target.name
    for relation in lists[3].getRelationSet()
    if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
    for target in (relation.getTarget(i) for i in range(relation.getNTargets()))
]
# A reader reads a list by its label: the label of byte 4 reads as the list's name.
if labels != [LIST_NAMES[3]]:
    fail(f"the list of byte 4 is labelled by {labels}")
lines = [[lst.getChildAtIndex(i) for i in range(lst.childCount)] for lst in lists]
if any(len(byte_lines) != 8 for byte_lines in lines):
    fail(f"the lists have {[len(byte_lines) for byte_lines in lines]} lines")
field = next(o for o in everything if o.getRole() == pyatspi.ROLE_TEXT)
if field.name != "Байты статуса":
    fail(f"the field is named '{field.name}'")


def field_text():
    return field.queryText().getText(0, -1)


# The field at the start: its caret on the first digit, and no text selected.
text = field.queryText()
if text.caretOffset != 0 or text.getNSelections() != 0:
    fail(f"the field's caret is at {text.caretOffset} with {text.getNSelections()} selections")
xdotool("key", "Right", "Right")
if not eventually(lambda: field.queryText().caretOffset == 3):
    fail(f"after Right, Right the caret is at {field.queryText().caretOffset}")
if field.queryText().getNSelections() != 0:
    fail("the caret is reported as a text selection")
xdotool("key", "Home")

# Tab, Tab: the close button, then the list of byte 4, whose focus is on its first line.
focused.clear()
xdotool("key", "Tab", "Tab")


def line_focused():
    return bool(focused) and focused[-1].getRole() == pyatspi.ROLE_CHECK_BOX


if not eventually(line_focused):
    fail(f"entering a list focused {[(o.getRole(), o.name) for o in focused]}")
line = focused[-1]
if (line.parent.name, line.name, line.description) != (LIST_NAMES[3], "резерв", "бит 7"):
    fail(f"the focus went to '{line.parent.name}' / '{line.name}', '{line.description}'")
if (line.getIndexInParent(), line.parent.childCount) != (0, 8):
    fail(f"the focused line is {line.getIndexInParent()} of {line.parent.childCount}")
if line.getState().contains(pyatspi.STATE_SELECTED):
    fail("entering the list selected its first line")
focused.clear()
xdotool("key", "Down")
if not eventually(lambda: focused and focused[-1].name == "Sw7 - мелкий шрифт на контр. ленте"):
    fail(f"the first Down focused {[o.name for o in focused]}")
xdotool("key", "space")
if not eventually(lambda: field_text() == "00 00 00 40 00 00"):
    fail(f"after Space on bit 6 of byte 4 the field reads '{field_text()}'")
expect_heard([(LIST_NAMES[3], 1, 1)], "Space on bit 6 of byte 4")
expect_notices(["00 00 00 40 00 00"], "Space on bit 6 of byte 4")
xdotool("key", "space")
if not eventually(lambda: field_text() == "00 00 00 00 00 00"):
    fail(f"after Space again the field reads '{field_text()}'")
expect_heard([(LIST_NAMES[3], 1, 0)], "Space again")
expect_notices(["00 00 00 00 00 00"], "Space again")

# Space on a line the user has selected with a click on its text.
lid = lines[1][2]
if lid.name != "Открыта крышка регистратора" or lid.description != "бит 5":
    fail(f"line 2 of byte 2 reads '{lid.name}', '{lid.description}'")
if not checkable(lid) or checked(lid):
    fail("line 2 of byte 2 is not an unticked checkable line")
click(*centre(lid))
xdotool("key", "space")
if not eventually(lambda: checked(lid) and field_text() == "00 20 00 00 00 00"):
    fail(f"after Space the line is checked: {checked(lid)}, the field reads '{field_text()}'")
expect_heard([(LIST_NAMES[1], 2, 1)], "Space")
expect_notices(["00 20 00 00 00 00"], "Space")

# The toggle action, as a screen reader offers it, on a line scrolled out of view.
action = lines[5][7].queryAction()
toggle = [i for i in range(action.nActions) if action.getName(i) == "Toggle"]
if not toggle:
    fail("line 7 of byte 6 has no Toggle action")
action.doAction(toggle[0])
if not eventually(lambda: checked(lines[5][7]) and field_text() == "00 20 00 00 00 01"):
    fail(f"after the toggle action the field reads '{field_text()}'")
expect_heard([(LIST_NAMES[5], 7, 1)], "the toggle action")
expect_notices(["00 20 00 00 00 01"], "the toggle action")

# Twelve digits typed from the first position, where a click on the first character puts it.
x, y, width, height = field.queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
click(x + width // 2, y + height // 2)
xdotool("type", "--delay", 50, "0A0080000004")
if not eventually(lambda: field_text() == "0A 00 80 00 00 04"):
    fail(f"after typing the field reads '{field_text()}'")
bytes_shown = [0x0A, 0x00, 0x80, 0x00, 0x00, 0x04]
for n, byte_lines in enumerate(lines):
    for i, line in enumerate(byte_lines):
        expected = bool(bytes_shown[n] & (0x80 >> i))
        if not checkable(line) or checked(line) != expected:
            fail(f"{LIST_NAMES[n]} line {i}: checkable {checkable(line)}, checked {checked(line)}")
expect_heard(
    [(LIST_NAMES[0], 4, 1), (LIST_NAMES[0], 6, 1), (LIST_NAMES[1], 2, 0),
     (LIST_NAMES[2], 0, 1), (LIST_NAMES[5], 5, 1), (LIST_NAMES[5], 7, 0)],
    "typing 0A0080000004")
expect_notices([], "typing")

# A braille display or a dictation tool sets the whole text.
if not field.queryEditableText().setTextContents("00 00 00 00 00 00"):
    fail("SetTextContents was refused")
if not eventually(lambda: field_text() == "00 00 00 00 00 00"):
    fail(f"after SetTextContents the field reads '{field_text()}'")
if any(checked(line) for byte_lines in lines for line in byte_lines):
    fail("lines stay ticked after SetTextContents")
expect_heard(
    [(LIST_NAMES[0], 4, 0), (LIST_NAMES[0], 6, 0), (LIST_NAMES[2], 0, 0), (LIST_NAMES[5], 5, 0)],
    "SetTextContents")

close = next(o for o in everything if o.getRole() == pyatspi.ROLE_PUSH_BUTTON)
close.queryAction().doAction(0)
