#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace Vantaro::Designtime {

// An owning list of records: removing an element or destroying the list frees
// the element; pointers to elements stay valid while they are in the list,
// whatever is added or removed around them. Not copyable (a copy would share
// or double the ownership).
template <class T>
class TObjectList
{
public:
  TObjectList() = default;
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  TObjectList(TObjectList&&) noexcept = default;
  TObjectList& operator=(TObjectList&&) noexcept = default;

  int Count() const { return int(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  T* Items(int Index) const { return FItems.at(size_t(Index)).get(); }
  T* operator[](int Index) const { return Items(Index); }
  T* First() const { return FItems.empty() ? nullptr : FItems.front().get(); }
  T* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }

  // Appends a new default-constructed element and returns it.
  T* Add() { return Add(std::make_unique<T>()); }
  // Appends Item (taking it over) and returns it.
  T* Add(std::unique_ptr<T> Item)
  {
    FItems.push_back(std::move(Item));
    return FItems.back().get();
  }
  T* Insert(int Index, std::unique_ptr<T> Item)
  {
    return FItems.insert(FItems.begin() + Index, std::move(Item))->get();
  }
  // -1 when Item is not in the list.
  int IndexOf(const T* Item) const
  {
    for (size_t I = 0; I < FItems.size(); ++I)
      if (FItems[I].get() == Item)
        return int(I);
    return -1;
  }
  // Frees the element at Index.
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  // Frees Item when it is in the list; false otherwise.
  bool Remove(const T* Item)
  {
    const int Index = IndexOf(Item);
    if (Index < 0)
      return false;
    Delete(Index);
    return true;
  }
  // Takes the element at Index out of the list without freeing it.
  std::unique_ptr<T> Extract(int Index)
  {
    std::unique_ptr<T> Item = std::move(FItems.at(size_t(Index)));
    FItems.erase(FItems.begin() + Index);
    return Item;
  }
  void Move(int FromIndex, int ToIndex)
  {
    if (FromIndex == ToIndex)
      return;
    std::unique_ptr<T> Item = Extract(FromIndex);
    FItems.insert(FItems.begin() + ToIndex, std::move(Item));
  }
  void Clear() { FItems.clear(); }

  // Range-for yields the owning pointers: for (const auto& Item : List) Item->Name.
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  auto begin() { return FItems.begin(); }
  auto end() { return FItems.end(); }

private:
  std::vector<std::unique_ptr<T>> FItems;
};

} // namespace Vantaro::Designtime
