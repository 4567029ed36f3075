// The shown widgets of the graphic-object list, kept in the list's (creation) order, so that the
// per-pass update walk visits only them instead of testing the shown flag of every widget made.
//
// The factory numbers each widget it lists; the widget base reports every change of its shown
// flag. UpdateAll gives each widget whose flag is 1 its Update in list order, exactly as a walk
// of the whole list that tests the flag as it reaches each widget: a widget shown during the walk
// further on is updated, one hidden or deleted further on is not, and a widget made during the
// walk is updated unless the widget whose update made it was the last one listed at that time.
#pragma once

#include <cstdint>
#include <vector>

class CGObject;

class CShownWidgets {
public:
    // The widget is appended to the graphic-object list: it gets the next list number.
    void Listed(CGObject* pWidget);
    // The widget leaves the graphic-object list (before it is destroyed).
    void Unlisted(CGObject* pWidget);
    // The widget's shown flag may have changed.
    void VisibilityChanged(CGObject* pWidget);

    // pLastListed: the last widget of the graphic-object list at the moment of asking.
    void UpdateAll(int32_t nElapsed, CGObject* (*pLastListed)());

    // The shown listed widgets in list order.
    std::vector<CGObject*> Widgets() const;

private:
    struct ENTRY {
        uint64_t nOrder;
        CGObject* pWidget;
    };
    void Insert(CGObject* pWidget, uint64_t nOrder);
    void Erase(uint64_t nOrder);

    std::vector<ENTRY> m_entries; // ascending list number
    uint64_t m_nNextOrder = 1;
    uint64_t m_nGeneration = 0; // moves on with every change of m_entries
};

// The toolkit's one set, kept by the factory and the widget base.
CShownWidgets& ShownWidgets();
