/*
 * Gets a state name from a modal input box, either picked from the document's tables or typed in.
 * A typed name goes through AddStateNameToDict before success is reported, while a picked one
 * skips that step. Cancelling leaves the caller's string untouched, but a typed name that is
 * refused has already been written to it, so callers must go by the return value.
 */
#include "tableeditor/StateNameInput.h"

#include "documents/FsmDoc.h"
#include "model/dict/StateName.h"
#include "model/table/Table.h"
#include "model/support/TextHelpers.h"
#include "platform/qt/TextCodec.h"

#include <QInputDialog>
#include <QStringList>

#include <memory>

bool AddStateNameToDict(CFsmDoc& doc, const std::string& name) {
    if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos)
        return false;
    CDict& states = doc.GetAllDict().GetStateDict();
    if (states.Find(name) != kNoSlot)
        return true;
    states.AddOwned(std::make_unique<CStateName>(name, short(-1)));
    // The second lookup is how a refusal shows; only a name really found marks the document
    // modified.
    if (states.Find(name) == kNoSlot)
        return false;
    // The nodes show their states' places in the dictionary, which the new name moves.
    doc.UpdateStateGraphics(nullptr);
    doc.SetModifiedFlag();
    return true;
}

bool CStateNameInput::AskStateName(CFsmView& view, bool pick, std::string& name) {
    CFsmDoc* doc = view.GetFsmDoc();
    if (doc == nullptr)
        return false;
    bool ok = false;
    QString answer;
    if (pick) {
        QStringList names;
        // Table 0 is left out of the choice, so a machine with one table offers nothing and the
        // pick fails.
        for (int i = 1; i < doc->GetTableCount(); ++i) {
            std::string state;
            doc->GetTableAt(i)->GetStateName(state);
            names << ToQt(state);
        }
        if (names.isEmpty())
            return false;
        answer = QInputDialog::getItem(&view, QStringLiteral("State List"), QStringLiteral("&State:"), names, 0,
                                       false, &ok);
    } else {
        answer = QInputDialog::getText(&view, QStringLiteral("New state"), QStringLiteral("State &name:"),
                                       QLineEdit::Normal, QString(), &ok);
    }
    if (!ok)
        return false;
    name = TrimBlanks(FromQt(answer));
    return pick || AddStateNameToDict(*doc, name);
}
