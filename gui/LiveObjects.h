// The live widgets of one class, so that a widget being destroyed can be dropped from the raw
// pointers other widgets of that class keep to it (the toolkit's guiForgetObject asks them).
#pragma once

#include <algorithm>
#include <vector>

template <class T>
class CLiveObjects {
public:
    static void Add(T* pObject) { All().push_back(pObject); }
    static void Remove(T* pObject)
    {
        auto& all = All();
        all.erase(std::remove(all.begin(), all.end(), pObject), all.end());
    }
    static const std::vector<T*>& List() { return All(); }

private:
    static std::vector<T*>& All()
    {
        static std::vector<T*> objects;
        return objects;
    }
};
