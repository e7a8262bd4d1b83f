// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace chazhaolan {

// The application's icon: an orange tile with a search box and a magnifying
// glass, drawn from packaging/chazhaolan.svg (the picture the desktop's icon
// theme gets too), rendered at the icon theme's sizes.
QIcon applicationIcon();

} // namespace chazhaolan
