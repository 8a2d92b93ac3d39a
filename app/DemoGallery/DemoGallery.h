#pragma once
// The gallery demonstration (--gallery [THEME]): a sample player record with some
// themes played, one finished theme whose reward waits, and the gallery popup opened
// on the lobby, or on that theme's inner page. Play requests show a toast instead of
// starting a level.
namespace App::DemoGallery {

// themeKey 0 opens the lobby; a level beyond the theme's last shows its last.
void Install(int themeKey, int level = 1);
void Shutdown();

}  // namespace App::DemoGallery
