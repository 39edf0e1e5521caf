#pragma once
// What the GUI benchmarks of machines share: small machines made in code (and BenchApp.h).

#include "BenchApp.h"
#include "documents/FsmDoc.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/StateName.h"
#include "model/tokens/TokenList.h"
#include "model/types/DictTypes.h"

#include <memory>
#include <string>

inline void Parse(CTokenList* list, const std::string& text) {
    list->Parse(text, FALSE, FALSE);
}

// A machine with the inputs Start and Stop and the given states S0.. (S0 the initial one).
inline std::unique_ptr<CFsmDoc> MakeMachine(int states) {
    auto doc = std::make_unique<CFsmDoc>();
    doc->m_bAutoDelete = FALSE;
    doc->OnNewDocument();
    CAllDict& dicts = doc->GetAllDict();
    const WORD di = doc->GetIdDict()->AddOwned(std::make_unique<CIdName>("Keys", TYPE_DI, ""));
    dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Start", di, 1, FALSE, FALSE));
    dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Stop", di, 0, FALSE, FALSE));
    for (int i = 1; i < states; ++i)
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("S" + std::to_string(i), short(-1)));
    return doc;
}
