/*
 * Holds the owned cats in floor order and finds them by type through a lazily built array that
 * maps each cat type to its floor. Create loads the cats, Add appends one, and both Flat forms
 * write them back in the same order. The type lookups all go through IndexOf, while the
 * relationship queries walk the list. The array is not rebuilt once made, so Add has to extend it,
 * and a cat's Type must not change after that.
 */
#include "GameModels/CatRepo.h"

#include "Core/Exceptions.h"
#include "GameModels/FlatVectorWriter.h"

namespace GameModels {

CatRepo::CatRepo(CatModel first) { _list.push_back(std::move(first)); }

CatRepo::CatRepo(std::vector<CatModel> list) : _list(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end())) {}

CatRepo CatRepo::CreateInitialState(Core::StandardTime time) {
    return CatRepo(CatModel::CreateNewlyMovedIn(GameBase::CatType::Normal, time));
}

CatRepo CatRepo::Create(const FlatBufGen::IUserData& userData) {
    const int n = userData.CatModelLength();
    std::vector<CatModel> list;
    list.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        const std::optional<FlatBufGen::CatModel> stored = userData.CatModel(i);
        // An empty answer for an index below the reported length stops the load; skipping it would
        // shift the floors of the cats after it.
        if (!stored) throw Core::IndexOutOfRangeException();
        list.emplace_back(*stored);
    }
    return CatRepo(std::move(list));
}

CatModel& CatRepo::operator[](int floor) {
    if (floor < 0 || floor >= Count()) throw Core::ArgumentOutOfRangeException("index", floor);
    return _list[static_cast<std::size_t>(floor)];
}

// Forwards to the mutable overload so the range check exists once; that overload changes nothing
// itself.
const CatModel& CatRepo::operator[](int floor) const { return const_cast<CatRepo&>(*this)[floor]; }

CatModel& CatRepo::operator[](GameBase::CatType cat) {
    const int index = IndexOf(cat);
    if (index < 0) throw Core::KeyNotFoundException(GameBase::CatTypeUtils::ToStringFast(cat));
    return _list[static_cast<std::size_t>(index)];
}

const CatModel& CatRepo::operator[](GameBase::CatType cat) const { return const_cast<CatRepo&>(*this)[cat]; }

bool CatRepo::TryGet(GameBase::CatType cat, CatModel*& model) {
    const int index = IndexOf(cat);
    // The pointer refers to the element in the list, so changes made through it reach the owned
    // cat.
    model = index < 0 ? nullptr : &_list[static_cast<std::size_t>(index)];
    return model != nullptr;
}

bool CatRepo::TryGet(GameBase::CatType cat, const CatModel*& model) const {
    CatModel* found = nullptr;
    const bool has = const_cast<CatRepo&>(*this).TryGet(cat, found);
    model = found;
    return has;
}

// Entries are floors rather than pointers, so a copy of the repository can keep its copied array.
const std::array<std::uint8_t, GameBase::CatTypeUtils::Count>& CatRepo::IndexMap() const {
    if (!_indexMap) {
        std::array<std::uint8_t, GameBase::CatTypeUtils::Count> map;
        // 255 marks a type that is not owned. With cats of types 0 and 4 on floors 0 and 1, slot 0
        // holds 0, slot 4 holds 1 and the rest hold 255.
        map.fill(255);
        for (std::size_t i = 0; i < _list.size(); ++i) {
            const auto type = static_cast<std::size_t>(_list[i].Type);
            if (type < map.size()) map[type] = static_cast<std::uint8_t>(i);
        }
        _indexMap = map;
    }
    return *_indexMap;
}

int CatRepo::IndexOf(GameBase::CatType cat) const {
    const auto type = static_cast<std::size_t>(cat);
    // A number outside the known types counts as not owned, so Has is false for it and no slot
    // beyond the array is read.
    if (type >= GameBase::CatTypeUtils::Count) return -1;
    const std::uint8_t index = IndexMap()[type];
    return index == 255 ? -1 : index;
}

void CatRepo::Add(CatModel cat) {
    if (Has(cat.Type))
        throw Core::InvalidOperationException("이미 동일한 고양이를 가지고 있습니다: " +
                                              GameBase::CatTypeUtils::ToStringFast(cat.Type));
    const auto type = static_cast<std::size_t>(cat.Type);
    // An unknown type passes the ownership test above because IndexOf gives -1 for it, so it needs
    // its own check before it is used as a slot.
    if (type >= GameBase::CatTypeUtils::Count) throw Core::ArgumentOutOfRangeException("catType", static_cast<int>(type));
    _list.push_back(std::move(cat));
    // Has normally built the array before the cat was appended, so its slot still says 255. The
    // new floor is the last index: a fourth cat gets 3.
    if (_indexMap) (*_indexMap)[type] = static_cast<std::uint8_t>(_list.size() - 1);
}

GameBase::CatTypeBitField CatRepo::BakeBitField() const {
    GameBase::CatTypeBitField set;
    for (const CatModel& cat : _list) set.Set(cat.Type);
    return set;
}

// Sums over rooms, so the same interior index owned in two rooms counts twice: rooms with 3 and 2
// interiors give 5.
int CatRepo::CalculateAllInteriorCount() const {
    int count = 0;
    for (const CatModel& cat : _list) count += cat.InteriorInven.Count();
    return count;
}

int CatRepo::CountCatWithRelationshipAtLeast(GameBase::Relationship r) const {
    int count = 0;
    for (const CatModel& cat : _list)
        if (cat.Relationship >= r) ++count;
    return count;
}

bool CatRepo::HasCatWithRelationship(GameBase::Relationship r) const {
    for (const CatModel& cat : _list)
        if (cat.Relationship == r) return true;
    return false;
}

GameBase::CatTypeBitField CatRepo::SelectCatsWithRelationship(GameBase::Relationship r) const {
    GameBase::CatTypeBitField set;
    for (const CatModel& cat : _list)
        if (cat.Relationship == r) set.Set(cat.Type);
    return set;
}

bool CatRepo::RandomCatWithRelationship(GameBase::Relationship r, GameBase::CatType& cat) const {
    const GameBase::CatTypeBitField set = SelectCatsWithRelationship(r);
    // The draw happens only on a set with at least one cat; otherwise the output still gets a
    // defined value, and the return value tells the two cases apart.
    if (!set.Any()) {
        cat = GameBase::CatType::Normal;
        return false;
    }
    cat = set.Random();
    return true;
}

GameBase::OptionalCatType CatRepo::RandomCatWithRelationshipAtLeast(GameBase::Relationship r) const {
    GameBase::CatTypeBitField set;
    for (const CatModel& cat : _list)
        if (cat.Relationship >= r) set.Set(cat.Type);
    if (!set.Any()) return {};
    return set.Random();
}

std::vector<FlatBufGen::CatModel> CatRepo::Flat() const {
    std::vector<FlatBufGen::CatModel> stored;
    stored.reserve(_list.size());
    for (const CatModel& cat : _list) stored.push_back(cat.Flat());
    return stored;
}

flatbuffers::Offset<flatbuffers::Vector<const FlatBufGen::CatModel*>> CatRepo::Flat(
    flatbuffers::FlatBufferBuilder& builder) const {
    // Each cat is flattened by its floor index as the writer asks for it, without first building
    // the vector that the other overload returns.
    return FlatVectorWriter::Structs<FlatBufGen::CatModel>(builder, _list.size(),
                                                           [&](std::size_t i) { return _list[i].Flat(); });
}

}  // namespace GameModels
