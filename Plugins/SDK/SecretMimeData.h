#pragma once
// What a copy of a secret puts on the clipboard, for the shell and the plugins alike: its text,
// marked for clipboard managers as a secret, so that those that honour the hint keep no history
// of it.

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <memory>

namespace vlt {

// Handed to QClipboard::setMimeData, which takes it over.
inline std::unique_ptr<QMimeData> secretMimeData(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    return data;
}

}  // namespace vlt
