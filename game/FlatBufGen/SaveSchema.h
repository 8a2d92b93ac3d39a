#pragma once
// The generated code of every save-schema version, the map from a version number to
// its root table, and compile-time checks of the stored struct layouts.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "FlatBufGen/SaveStructs_generated.h"
#include "FlatBufGen/UserDataV1_generated.h"
#include "FlatBufGen/UserDataV2_generated.h"
#include "FlatBufGen/UserDataV3_generated.h"
#include "FlatBufGen/UserDataV4_generated.h"
#include "FlatBufGen/UserDataV5_generated.h"
#include "FlatBufGen/UserDataV6_generated.h"
#include "FlatBufGen/UserDataV7_generated.h"
#include "FlatBufGen/UserDataV8_generated.h"
#include "FlatBufGen/UserDataV9_generated.h"
#include "FlatBufGen/UserDataV10_generated.h"

namespace FlatBufGen {

inline constexpr int OldestSchemaVersion = 1;
inline constexpr int NewestSchemaVersion = 10;

// The root table of one schema version: UserDataTableOf<3>::Type is UserDataV3.
template <int Version>
struct UserDataTableOf;
template <> struct UserDataTableOf<1> { using Type = UserDataV1; };
template <> struct UserDataTableOf<2> { using Type = UserDataV2; };
template <> struct UserDataTableOf<3> { using Type = UserDataV3; };
template <> struct UserDataTableOf<4> { using Type = UserDataV4; };
template <> struct UserDataTableOf<5> { using Type = UserDataV5; };
template <> struct UserDataTableOf<6> { using Type = UserDataV6; };
template <> struct UserDataTableOf<7> { using Type = UserDataV7; };
template <> struct UserDataTableOf<8> { using Type = UserDataV8; };
template <> struct UserDataTableOf<9> { using Type = UserDataV9; };
template <> struct UserDataTableOf<10> { using Type = UserDataV10; };

template <int Version>
using UserDataTable = typename UserDataTableOf<Version>::Type;

// Number of fields (vtable slots) of each version's root table.
inline constexpr int FieldCountOf(int version) {
    constexpr int counts[] = {0, 17, 20, 20, 20, 21, 23, 23, 24, 24, 23};
    return version >= OldestSchemaVersion && version <= NewestSchemaVersion ? counts[version] : 0;
}

namespace Detail {
// The stored structs are copied byte for byte into and out of buffers: they must have
// exactly the size and alignment of the file format and no hidden members.
template <class T, std::size_t Size, std::size_t Align>
constexpr bool HasStoredLayout() {
    return sizeof(T) == Size && alignof(T) == Align && std::is_standard_layout_v<T> &&
           std::is_trivially_copyable_v<T>;
}
}  // namespace Detail

static_assert(std::is_same_v<std::underlying_type_t<CatType>, std::uint8_t>);
static_assert(Detail::HasStoredLayout<Wallet, 6, 2>());
static_assert(Detail::HasStoredLayout<PencilStateV1, 8, 4>());
static_assert(Detail::HasStoredLayout<PencilStateV9, 8, 4>());
static_assert(Detail::HasStoredLayout<CatModel, 32, 8>());
static_assert(Detail::HasStoredLayout<MissionProgressModelV1, 2, 1>());
static_assert(Detail::HasStoredLayout<MissionProgressModelV8, 2, 1>());
static_assert(Detail::HasStoredLayout<ChoreScheduleModel, 8, 4>());
static_assert(Detail::HasStoredLayout<NonogramProgressModelV1, 2, 2>());
static_assert(Detail::HasStoredLayout<NonogramProgressModelV4, 4, 2>());
static_assert(Detail::HasStoredLayout<NonogramProgressModelV6, 6, 2>());
static_assert(Detail::HasStoredLayout<ShardProgressModel, 4, 2>());
static_assert(Detail::HasStoredLayout<NotiBadgeId, 2, 1>());
static_assert(Detail::HasStoredLayout<AchievementModelV2, 12, 2>());
static_assert(Detail::HasStoredLayout<AchievementModelV3, 2, 1>());
static_assert(Detail::HasStoredLayout<TotemStateV5, 8, 4>());
static_assert(Detail::HasStoredLayout<Statistics, 8, 4>());
static_assert(Detail::HasStoredLayout<ReservedRecord, 12, 4>());

}  // namespace FlatBufGen
