// SPDX-License-Identifier: MIT
#include "ui/commands.h"

#include <QDir>
#include <QUrl>

#include "generator/commands.h"
#include "ui/control_builder.h"
#include "ui/controls.h"
#include "ui/platform_services.h"
#include "ui/settings_fields.h"
#include "core/words.h"

namespace chazhaolan {

namespace {

const QString kSuccessTitle = QString::fromUtf8(words::kSuccessTitle);

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

Commands::Commands(QWidget *client, const ControlBuilder &make, SettingsFields &fields,
                   PlatformServices &services, std::function<void(const QUrl &)> showInPane)
    : QObject(client)
    , fields_(fields)
    , services_(services)
    , showInPane_(std::move(showInPane))
    , mmodaima_(make.control<TextBuffer>(client, "mmodaima", 80, 16, 881, 369))
    , mmosousuo_(make.control<TextBuffer>(client, "mmosousuo", 32, 32, 913, 329))
{
    mmodaima_->setBufferText(fromUtf8(kInitialCodeBuffer));
    mmosousuo_->setBufferText(fromUtf8(kInitialSearchBoxBuffer));
}

void Commands::preview()
{
    const PreviewRun run = runPreviewCommand(fields_.read());
    // Whatever the run reached stays done, also when a later step failed.
    if (run.normalisedAddress)
        fields_.setText("edtdizhi", QString::fromStdString(*run.normalisedAddress));
    if (run.searchBoxMarkup)
        mmosousuo_->setBufferText(QString::fromStdString(*run.searchBoxMarkup));
    if (run.location) {
        wrotePreviewFile_ = true;
        showInPane_(QUrl::fromLocalFile(QDir::cleanPath(QString::fromStdString(*run.location))));
    }
    run.rethrowError();
}

void Commands::copySearchBox()
{
    services_.copyText(mmosousuo_->bufferText());
    services_.showMessage(MessageKind::Information, kSuccessTitle,
                          fromUtf8(words::kSearchBoxCopied));
}

void Commands::copyCombinedCode()
{
    mmodaima_->setBufferText(QString::fromStdString(
        runCombinedCodeCommand(fields_.read(), mmosousuo_->bufferText().toStdString())));
    services_.copyText(mmodaima_->bufferText());
    services_.showMessage(MessageKind::Information, kSuccessTitle,
                          fromUtf8(words::kCodeCopied));
}

} // namespace chazhaolan
