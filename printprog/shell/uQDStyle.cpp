/*
 * Gives the two tool-bar extension icons from Qt's own PNG resources and passes any other icon to
 * the proxied style. The icon kind, and for the horizontal one the layout direction, picks the
 * file name; each size is then read with the format fixed to PNG.
 */
#include "printprog/shell/uQDStyle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QList>
#include <QPixmap>
#include <QStyleOption>

QIcon TQDStyle::standardIcon(StandardPixmap AIcon, const QStyleOption* AOption, const QWidget* AWidget) const
{
    const bool rtl = (AOption ? AOption->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    QString name;
    QList<int> sizes{8, 16, 32};
    if (AIcon == SP_ToolBarHorizontalExtensionButton) {
        name = rtl ? QStringLiteral("toolbar-ext-h-rtl-%1.png") : QStringLiteral("toolbar-ext-h-%1.png");
    } else if (AIcon == SP_ToolBarVerticalExtensionButton) {
        name = QStringLiteral("toolbar-ext-v-%1.png");
        sizes = {5, 10, 20};
    }
    if (!name.isEmpty()) {
        QIcon icon;
        for (int size : sizes) {
            QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + name.arg(size), "png");
            // the format alone is not enough: read() would still ask the plugins first
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image));
        }
        // The icon is null if no size could be read, and the proxied style then answers as it
        // would for any other icon.
        if (!icon.isNull())
            return icon;
    }
    return QProxyStyle::standardIcon(AIcon, AOption, AWidget);
}
