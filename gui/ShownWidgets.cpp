#include "gui/ShownWidgets.h"

#include "gui/GObject.h"

#include <algorithm>

namespace {

constexpr size_t kPrefetchAhead = 6;

struct ByOrder {
    template <class E>
    bool operator()(const E& e, uint64_t n) const
    {
        return e.nOrder < n;
    }
    template <class E>
    bool operator()(uint64_t n, const E& e) const
    {
        return n < e.nOrder;
    }
};

} // namespace

void CShownWidgets::Listed(CGObject* pWidget)
{
    pWidget->SetListOrder(m_nNextOrder++);
    VisibilityChanged(pWidget);
}

void CShownWidgets::Unlisted(CGObject* pWidget)
{
    if (pWidget->GetListOrder() == 0) return;
    Erase(pWidget->GetListOrder());
    pWidget->SetListOrder(0);
}

void CShownWidgets::VisibilityChanged(CGObject* pWidget)
{
    const uint64_t nOrder = pWidget->GetListOrder();
    if (nOrder == 0) return; // not listed: the walk never sees it
    if (pWidget->IsVisible() == 1)
        Insert(pWidget, nOrder);
    else
        Erase(nOrder);
}

void CShownWidgets::Insert(CGObject* pWidget, uint64_t nOrder)
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), nOrder, ByOrder{});
    if (it != m_entries.end() && it->nOrder == nOrder) return;
    m_entries.insert(it, ENTRY{nOrder, pWidget});
    ++m_nGeneration;
}

void CShownWidgets::Erase(uint64_t nOrder)
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), nOrder, ByOrder{});
    if (it == m_entries.end() || it->nOrder != nOrder) return;
    m_entries.erase(it);
    ++m_nGeneration;
}

void CShownWidgets::UpdateAll(int32_t nElapsed, CGObject* (*pLastListed)())
{
    // An update may show, hide, make or delete widgets: when the set has changed, the walk goes
    // on after the list number it reached, in the set as it is now.
    size_t i = 0;
    uint64_t nReached = 0;
    uint64_t nGeneration = m_nGeneration;
    for (;;) {
        if (nGeneration != m_nGeneration) {
            nGeneration = m_nGeneration;
            i = static_cast<size_t>(
                std::upper_bound(m_entries.begin(), m_entries.end(), nReached, ByOrder{}) -
                m_entries.begin());
        }
        if (i >= m_entries.size()) return;
        // Most updates do little: reaching the widgets is what costs, so the walk asks for the
        // widgets a few places ahead while it calls this one.
        if (i + kPrefetchAhead < m_entries.size())
            __builtin_prefetch(m_entries[i + kPrefetchAhead].pWidget);
        CGObject* pWidget = m_entries[i].pWidget;
        nReached = m_entries[i].nOrder;
        ++i;
        // Widgets made by the update of the last listed widget wait for the next walk.
        const bool bLast = pWidget == pLastListed();
        pWidget->Update(nElapsed);
        if (bLast) return;
    }
}

std::vector<CGObject*> CShownWidgets::Widgets() const
{
    std::vector<CGObject*> widgets;
    widgets.reserve(m_entries.size());
    for (const ENTRY& e : m_entries) widgets.push_back(e.pWidget);
    return widgets;
}

CShownWidgets& ShownWidgets()
{
    // Never destroyed: widgets with static storage may go after it at exit.
    static CShownWidgets* const set = new CShownWidgets;
    return *set;
}
