// An ordered list stored in one contiguous array: cheap to walk and to grow
// at the back, but with no front operations (PushFront and PopFront refuse
// with a diagnostic line).
//
// Iterator states keep a slot index into the array, so an iterator survives
// the array moving when it grows; removing or inserting through one iterator
// shifts the slots under any other.
#pragma once

#include <cstddef>
#include <vector>

#include "zv/debug.h"
#include "zv/list.h"

template <class T>
class TZvVectorList : public TZvOrderedList<T> {
 public:
  using iterator = typename TZvList<T>::iterator;

  // A position in the array: `mCurrent` is the slot of the next element
  // going forwards, the slot after it going backwards.
  class TZvStlIter : public TIteratorData<T> {
   public:
    // The slot of the element Peek would give.
    virtual std::ptrdiff_t GetStlIterFromZvIter() const = 0;
    virtual bool IsReverse() const = 0;

   protected:
    TZvStlIter(std::vector<T>* items, std::ptrdiff_t current)
        : mItems(items), mCurrent(current) {}
    std::ptrdiff_t Count() const { return static_cast<std::ptrdiff_t>(mItems->size()); }

    std::vector<T>* mItems;
    std::ptrdiff_t mCurrent;

    friend class TZvVectorList;
  };

  class TZvVectorListIter : public TZvStlIter {
   public:
    TZvVectorListIter(std::vector<T>* items, std::ptrdiff_t current) : TZvStlIter(items, current) {}
    TIteratorData<T>* Clone() const override { return new TZvVectorListIter(*this); }
    // Its next element is the one before the element GetNext gave last.
    TIteratorData<T>* GetReversed() const override {
      return new TZvVectorListReverseIter(this->mItems, this->mCurrent > 0 ? this->mCurrent - 1 : 0);
    }
    bool HasNext() const override { return this->mCurrent >= 0 && this->mCurrent < this->Count(); }
    T& GetNext() override { return (*this->mItems)[static_cast<size_t>(this->mCurrent++)]; }
    T& Peek() const override { return (*this->mItems)[static_cast<size_t>(this->mCurrent)]; }
    std::ptrdiff_t GetStlIterFromZvIter() const override { return this->mCurrent; }
    bool IsReverse() const override { return false; }
  };

  class TZvVectorListReverseIter : public TZvStlIter {
   public:
    TZvVectorListReverseIter(std::vector<T>* items, std::ptrdiff_t current)
        : TZvStlIter(items, current) {}
    TIteratorData<T>* Clone() const override { return new TZvVectorListReverseIter(*this); }
    // Its next element is this iterator's own next element; an exhausted
    // reverse walk gives an exhausted forward one.
    TIteratorData<T>* GetReversed() const override {
      const std::ptrdiff_t slot = this->mCurrent > 0 ? this->mCurrent - 1 : this->Count();
      return new TZvVectorListIter(this->mItems, slot);
    }
    bool HasNext() const override { return this->mCurrent > 0 && this->mCurrent <= this->Count(); }
    T& GetNext() override { return (*this->mItems)[static_cast<size_t>(--this->mCurrent)]; }
    T& Peek() const override { return (*this->mItems)[static_cast<size_t>(this->mCurrent - 1)]; }
    std::ptrdiff_t GetStlIterFromZvIter() const override { return this->mCurrent - 1; }
    bool IsReverse() const override { return true; }
  };

  TZvVectorList() = default;
  TZvVectorList(const TZvVectorList&) = default;
  TZvVectorList& operator=(const TZvVectorList&) = default;

  iterator GetIter() override { return iterator(new TZvVectorListIter(&mItems, 0)); }
  iterator GetReverseIter() override {
    return iterator(new TZvVectorListReverseIter(&mItems, static_cast<std::ptrdiff_t>(mItems.size())));
  }

  bool IsEmpty() const override { return mItems.empty(); }
  int Size() const override { return static_cast<int>(mItems.size()); }

  bool Add(const T& value) override {
    mItems.push_back(value);
    return true;
  }
  bool PushBack(const T& value) override { return Add(value); }
  bool PushFront(const T&) override {
    QL51::zvWriteDbg("PushFront not implemented for TZvVectorList.");
    return false;
  }
  bool PopFront() override {
    QL51::zvWriteDbg("PopFront not implemented for TZvVectorList.");
    return false;
  }
  bool PopBack() override {
    if (mItems.empty()) return false;
    mItems.pop_back();
    return true;
  }

  T& GetFront() override {
    if (mItems.empty()) QL51::zvListFault("GetFront on an empty TZvVectorList");
    return mItems.front();
  }
  T& GetBack() override {
    if (mItems.empty()) QL51::zvListFault("GetBack on an empty TZvVectorList");
    return mItems.back();
  }

  // The array keeps its storage for the next fill.
  bool RemoveAll() override {
    mItems.clear();
    return true;
  }

  bool Remove(iterator& it) override {
    TZvStlIter* state = Own(it);
    if (!state || !state->HasNext()) return false;
    const std::ptrdiff_t slot = state->GetStlIterFromZvIter();
    mItems.erase(mItems.begin() + slot);
    // A forward iterator keeps its slot, which now holds the following
    // element; a reverse one steps down onto the element before.
    state->mCurrent = slot;
    return true;
  }

  bool AddBefore(iterator& it, const T& value) override {
    TZvStlIter* state = Own(it);
    if (!state) return false;
    const std::ptrdiff_t slot = state->GetStlIterFromZvIter();
    if (slot < 0 || slot > static_cast<std::ptrdiff_t>(mItems.size())) return false;
    mItems.insert(mItems.begin() + slot, value);
    ++state->mCurrent;
    return true;
  }

 private:
  // The iterator's state when it walks this list, else null.
  TZvStlIter* Own(iterator& it) {
    auto* state = dynamic_cast<TZvStlIter*>(it.GetData());
    return state && state->mItems == &mItems ? state : nullptr;
  }

  std::vector<T> mItems;
};
