#pragma once
// Draws an ESC/P byte stream of the installation's generic driver as page
// pictures, to see a print without a printer: characters in cells of their
// pitch (10, 12, 17.14 and 20 per inch) from the left margin, feeds in
// 1/216 inch, bold, underline, double height and width, ESC t 1 as the
// code page 852 table. Codes outside what that driver writes are skipped
// as ESC and one byte.

#include <QByteArray>
#include <QImage>
#include <vector>

struct TRvprnPageSetup {
    int Dpi = 120;
    double WidthInch = 8.5;
};

// One picture per page; a stream that ends with a form feed has no empty
// last page.
std::vector<QImage> RvprnRender(const QByteArray& AStream, const TRvprnPageSetup& ASetup = {});
