#include "model/services/PropInfo.h"

#include <algorithm>

void CPropInfo::SortChoices() {
    std::stable_sort(m_choices.begin(), m_choices.end(),
                     [](const CPropValue& a, const CPropValue& b) { return a.text < b.text; });
}
