#include "bridge/PngImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

bool EncodePng(const QImage& image, std::string& bytes, QString& strError) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        strError = writer.errorString();
        return false;
    }
    bytes.assign(png.constData(), static_cast<std::size_t>(png.size()));
    return true;
}
