#pragma once
// pressdeck's style: the one the platform or the user chose, with the tool-bar
// extension icons read as the PNG files they are. The menu bar asks for one
// when it is made, and Qt reads an image named without its format (or with it,
// when it may still guess) by offering it to every image-format plugin first:
// ten plugins and their libraries (WebP, TIFF, MNG...) loaded at every start,
// a batch export's too, about 6 ms. The images are Qt's own, so the icons are
// the same. The application owns the style (QApplication::setStyle).

#include <QProxyStyle>

class TQDStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap AIcon, const QStyleOption* AOption = nullptr,
                       const QWidget* AWidget = nullptr) const override;
};
