#pragma once
// Writing a record part's vector straight into the save builder, without a copy of
// its elements: the elements are pushed last first, so that element 0 comes first in
// the finished buffer. Vectors of structs are aligned to the struct's own alignment
// (8 for the cat struct), not to its size.
#include <cstddef>
#include <cstdint>

#include "flatbuffers/flatbuffers.h"

namespace GameModels::FlatVectorWriter {

// element(i) gives the struct at position i.
template <class T, class Element>
flatbuffers::Offset<flatbuffers::Vector<const T*>> Structs(flatbuffers::FlatBufferBuilder& builder, std::size_t length,
                                                          Element&& element) {
    builder.StartVector(length * sizeof(T) / flatbuffers::AlignOf<T>(), flatbuffers::AlignOf<T>());
    for (std::size_t i = length; i-- > 0;) {
        const T value = element(i);
        builder.PushBytes(reinterpret_cast<const std::uint8_t*>(&value), sizeof(T));
    }
    return flatbuffers::Offset<flatbuffers::Vector<const T*>>(builder.EndVector(length));
}

// element(i) gives the scalar at position i.
template <class T, class Element>
flatbuffers::Offset<flatbuffers::Vector<T>> Scalars(flatbuffers::FlatBufferBuilder& builder, std::size_t length,
                                                   Element&& element) {
    builder.StartVector(length, sizeof(T));
    for (std::size_t i = length; i-- > 0;) builder.PushElement(static_cast<T>(element(i)));
    return flatbuffers::Offset<flatbuffers::Vector<T>>(builder.EndVector(length));
}

}  // namespace GameModels::FlatVectorWriter
