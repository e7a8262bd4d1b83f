// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QCoreApplication;

namespace chazhaolan {

// Qt's own texts in Chinese: the buttons of the message boxes (确定), the
// colour dialog, the pane's own pages. Loads Qt's Chinese translation from
// where Qt keeps its translations; without it the texts stay English, which
// is no error. Gives whether the translation was found.
bool useChinese(QCoreApplication &application);

// The per-user cache folder that holds the runs' folders (RunFolder):
// $XDG_CACHE_HOME/chazhaolan (~/.cache/chazhaolan).
QString cacheFolder();

} // namespace chazhaolan
