#pragma once
// The badges that are marked, saved with the player record: a list of ids in the
// order they were marked, never holding one id twice.
#include <cstdint>
#include <iterator>
#include <vector>

#include "Core/DebugLogger.h"
#include "FlatBufGen/IUserData.h"
#include "FlatBufGen/SaveStructs_generated.h"
#include "GameModels/NotiBadgeId.h"

namespace GameModels {

class NotiBadgeRegistry {
public:
    static inline const Core::DebugLogger Logger{"NotiBadgeRegistry"};

    NotiBadgeRegistry() { _marks.reserve(4); }
    // Over a list a reader has built; a repeated id is kept once, at its first place.
    explicit NotiBadgeRegistry(std::vector<NotiBadgeId> marks);

    // A new record's registry: nothing marked.
    static NotiBadgeRegistry CreateInitialState() { return NotiBadgeRegistry(); }
    // The stored badge vector of any schema version.
    static NotiBadgeRegistry Create(const FlatBufGen::IUserData& data);
    // The stored form, in list order.
    std::vector<FlatBufGen::NotiBadgeId> Flat() const;

    // The list itself, for writing the record.
    const std::vector<NotiBadgeId>& Expose() const { return _marks; }

    // The position of the id, or -1.
    int IndexOf(NotiBadgeId id) const;
    bool IsMarked(NotiBadgeId id) const { return IndexOf(id) != -1; }

    // Appends the id when it is not marked yet; false when it already was.
    bool TryMark(NotiBadgeId id);
    bool Mark(NotiBadgeId id) { return TryMark(id); }
    // Removes the id (later ones move up); false when it was not marked.
    bool TryUnmark(NotiBadgeId id);
    bool Unmark(NotiBadgeId id) { return TryUnmark(id); }
    // Removes every id of the category; the others keep their order.
    void UnmarkAll(NotiBadgeCategory category);

    bool IsCategoryMarked(NotiBadgeCategory category) const;
    int Count(NotiBadgeCategory category) const;
    int Count() const { return static_cast<int>(_marks.size()); }

    // The marked ids of one category in list order, read from the live list as the
    // sequence is walked.
    class CategorySequence {
    public:
        struct Sentinel {};
        class Iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = NotiBadgeId;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = NotiBadgeId;
            Iterator() = default;
            Iterator(const std::vector<NotiBadgeId>* marks, NotiBadgeCategory category)
                : _marks(marks), _category(category) { Skip(); }
            NotiBadgeId operator*() const { return (*_marks)[_index]; }
            Iterator& operator++() {
                ++_index;
                Skip();
                return *this;
            }
            void operator++(int) { ++*this; }
            bool operator==(Sentinel) const { return _index >= _marks->size(); }

        private:
            void Skip() {
                while (_index < _marks->size() && (*_marks)[_index].Category != _category) ++_index;
            }
            const std::vector<NotiBadgeId>* _marks = nullptr;
            NotiBadgeCategory _category{};
            std::size_t _index = 0;
        };
        CategorySequence(const std::vector<NotiBadgeId>& marks, NotiBadgeCategory category)
            : _marks(&marks), _category(category) {}
        Iterator begin() const { return Iterator(_marks, _category); }
        Sentinel end() const { return {}; }

    private:
        const std::vector<NotiBadgeId>* _marks;
        NotiBadgeCategory _category;
    };
    CategorySequence IterateCategory(NotiBadgeCategory category) const { return CategorySequence(_marks, category); }

    std::vector<NotiBadgeId>::const_iterator begin() const { return _marks.begin(); }
    std::vector<NotiBadgeId>::const_iterator end() const { return _marks.end(); }

    bool operator==(const NotiBadgeRegistry&) const = default;

private:
    std::vector<NotiBadgeId> _marks;
};

}  // namespace GameModels
