// SPDX-License-Identifier: MIT
#include "ui/commands.h"

#include <QDir>
#include <QUrl>

#include "core/words.h"
#include "generator/commands.h"
#include "ui/controls.h"
#include "ui/design_session.h"
#include "ui/platform_services.h"

namespace chazhaolan {

Commands::Commands(DesignSession &session, PlatformServices &services,
                   std::function<void(const QUrl &)> showInPane, QObject *parent)
    : QObject(parent)
    , session_(session)
    , services_(services)
    , showInPane_(std::move(showInPane))
{
}

void Commands::preview()
{
    // Whatever the run reached stays done, also when a later step failed.
    const PreviewRun run = session_.preview();
    if (run.location) {
        wrotePreviewFile_ = true;
        showInPane_(QUrl::fromLocalFile(QDir::cleanPath(QString::fromStdString(*run.location))));
    }
    run.rethrowError();
}

void Commands::copySearchBox()
{
    services_.copyText(fromUtf8(session_.searchBoxBuffer()));
    show(words::kSearchBoxCopiedMessage);
}

void Commands::copyCombinedCode()
{
    services_.copyText(fromUtf8(session_.combineCode()));
    show(words::kCodeCopiedMessage);
}

void Commands::show(const words::Message &message)
{
    // The commands' messages are boxes (the words' table says so of each).
    Q_ASSERT(message.shownIn == words::ShownIn::Box);
    services_.showMessage(MessageKind::Information, fromUtf8(message.title), fromUtf8(message.text));
}

} // namespace chazhaolan
