// A picture as the bytes of a PNG file, the one encoding of Save Picture and the thumbnailer.
#pragma once

#include <QImage>
#include <QString>

#include <string>

// False, with Qt's reason in strError, where the picture could not be encoded (memory).
bool EncodePng(const QImage& image, std::string& bytes, QString& strError);
