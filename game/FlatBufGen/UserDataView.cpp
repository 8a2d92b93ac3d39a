#include "FlatBufGen/UserDataView.h"

namespace FlatBufGen {

// Every version's view is compiled here once, so a schema change that breaks one
// version's accessors fails the build of this module.
template class UserDataView<UserDataV1>;
template class UserDataView<UserDataV2>;
template class UserDataView<UserDataV3>;
template class UserDataView<UserDataV4>;
template class UserDataView<UserDataV5>;
template class UserDataView<UserDataV6>;
template class UserDataView<UserDataV7>;
template class UserDataView<UserDataV8>;
template class UserDataView<UserDataV9>;
template class UserDataView<UserDataV10>;

}  // namespace FlatBufGen
