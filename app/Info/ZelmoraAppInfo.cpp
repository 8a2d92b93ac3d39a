#include "Info/ZelmoraAppInfo.h"

namespace Zelmora {

Engine::AppInfo MakeAppInfo() {
    return Engine::AppInfo{"zelmora", ZEL_ASSETS_DIR, ZEL_GENERATED_ASSETS_DIR};
}

}  // namespace Zelmora
