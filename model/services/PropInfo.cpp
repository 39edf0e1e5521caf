/*
 * Orders a row's choices and looks them up by text; the selection is a position, so it has to be
 * looked up again after sorting.
 */
#include "model/services/PropInfo.h"

#include "model/support/TextHelpers.h"

#include <algorithm>

void CPropInfo::SortChoices() {
    // Upper case comes before lower case here, "Zeta" before "alpha", although FindChoice ignores
    // case.
    std::stable_sort(m_choices.begin(), m_choices.end(),
                     [](const CPropValue& a, const CPropValue& b) { return a.text < b.text; });
}

int CPropInfo::FindChoice(const std::string& text, int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(m_choices.size()); ++i)
        if (EqualsNoCase(m_choices[std::size_t(i)].text, text))
            return i;
    return -1;
}

void CPropInfo::SelectChoiceByText() {
    m_nChoiceIndex = FindChoice(m_value.text);
}
