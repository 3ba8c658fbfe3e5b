#pragma once
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace vantu::shell {

// The application icon, drawn at `size` pixels square (RGBA). The caller owns the reference.
[[nodiscard]] GdkPixbuf* drawAppIcon(int size);

}  // namespace vantu::shell
