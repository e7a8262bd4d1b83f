#pragma once

#include <QIcon>

namespace chazhaolan {

// The application's icon: one 128 x 128 picture of a search box with a
// magnifying glass, painted at start.
QIcon applicationIcon();

} // namespace chazhaolan
