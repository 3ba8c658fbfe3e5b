#include "assets/asset_table.h"

namespace vantu::shell {

// The unit tests link the window host without the built interface; asset lookup has its own
// fixture tables.
AssetTable embeddedAssets() { return {}; }

}  // namespace vantu::shell
