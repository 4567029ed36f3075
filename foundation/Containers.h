// Standard containers with a virtual destructor, so that they can be members of polymorphic
// objects and globals with one way of cleaning up. Each offers the operations of what it holds.
#pragma once

#include "foundation/StringClass.h"

#include <deque>
#include <list>
#include <vector>

template <class T>
class CVector_ : public std::vector<T> {
public:
    using std::vector<T>::vector;
    CVector_() {}
    CVector_(const CVector_&) = default;
    CVector_(CVector_&&) = default;
    CVector_& operator=(const CVector_&) = default;
    CVector_& operator=(CVector_&&) = default;
    virtual ~CVector_() {}
};

template <class T>
class CList_ : public std::list<T> {
public:
    using std::list<T>::list;
    CList_() {}
    CList_(const CList_&) = default;
    CList_(CList_&&) = default;
    CList_& operator=(CList_&&) = default;
    virtual ~CList_() {}

    // Overwrites the existing nodes in order with the other's values, then erases the surplus
    // nodes or appends the rest of the other list. Assigning a list to itself does nothing.
    CList_& operator=(const CList_& other)
    {
        if (this == &other) return *this;
        auto to = this->begin();
        auto from = other.begin();
        for (; to != this->end() && from != other.end(); ++to, ++from) *to = *from;
        if (from == other.end())
            this->erase(to, this->end());
        else
            this->insert(this->end(), from, other.end());
        return *this;
    }

    void PushBack(const T& element) { this->push_back(element); }
};

template <class T>
class CDeque_ : public std::deque<T> {
public:
    using std::deque<T>::deque;
    CDeque_() {}
    CDeque_(const CDeque_&) = default;
    CDeque_(CDeque_&&) = default;
    CDeque_& operator=(const CDeque_&) = default;
    CDeque_& operator=(CDeque_&&) = default;
    virtual ~CDeque_() {}
};

// A vector that owns its elements by value (the text lines of text widgets) and destroys each
// through its own destructor.
template <class T = CString_>
class COwnerVector_ : public std::vector<T> {
public:
    using std::vector<T>::vector;
    COwnerVector_() {}
    COwnerVector_(const COwnerVector_&) = default;
    COwnerVector_(COwnerVector_&&) = default;
    COwnerVector_& operator=(const COwnerVector_&) = default;
    COwnerVector_& operator=(COwnerVector_&&) = default;
    virtual ~COwnerVector_() {}
};
