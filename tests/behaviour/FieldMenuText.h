/*
 * Finds the text of a field menu command in form::kFieldMenu, so that a driver can pick the menu
 * item by its text without keeping a copy of it.
 */
#pragma once

#include <string_view>

#include "BehaviourTable.h"
#include "FormCore.h"

namespace behaviour {

// The text of a field menu entry as the form's core names it: every window's menu shows it.
inline std::string_view FieldMenuText(TMenuCommand command) {
    using form::TFieldMenuCommand;
    // Just a starting value: the seven commands below all replace it.
    TFieldMenuCommand wanted = TFieldMenuCommand::Separator;
    switch (command) {
        case TMenuCommand::Undo:
            wanted = TFieldMenuCommand::Undo;
            break;
        case TMenuCommand::Cut:
            wanted = TFieldMenuCommand::Cut;
            break;
        case TMenuCommand::Copy:
            wanted = TFieldMenuCommand::Copy;
            break;
        case TMenuCommand::Paste:
            wanted = TFieldMenuCommand::Paste;
            break;
        case TMenuCommand::Delete:
            wanted = TFieldMenuCommand::Delete;
            break;
        case TMenuCommand::SelectAll:
            wanted = TFieldMenuCommand::SelectAll;
            break;
        case TMenuCommand::PasteValue:
            wanted = TFieldMenuCommand::PasteValue;
            break;
    }
    // The first entry with the command wins.
    for (const form::TFieldMenuEntry& entry : form::kFieldMenu)
        if (entry.command == wanted) return entry.text;
    // Reached when the table has no entry for the command; the view is then empty and its data()
    // is null.
    return {};
}

}  // namespace behaviour
