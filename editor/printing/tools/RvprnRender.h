#pragma once
// Draws an ESC/P byte stream of the installation's generic driver as page
// pictures, to see a print without a printer: characters in cells of their
// pitch (10, 12, 17.14 and 20 per inch) from the left margin, feeds in
// 1/216 inch, bold, underline, double height and width, the tables of
// ESC t through the code pages ESC ( t assigns them (table 1 is 852 when
// the stream assigns none, as a 9-pin printer set to 852 prints). Other
// codes are skipped as ESC and one byte.

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <vector>

struct TRvprnPageSetup {
    int Dpi = 120;
    double WidthInch = 8.5;
};

// One picture per page; a stream that ends with a form feed has no empty
// last page.
std::vector<QImage> RvprnRender(const QByteArray& AStream, const TRvprnPageSetup& ASetup = {});

// The render command of the tools: IN.prn OUT.png [--dpi N] drawn as
// OUT.png, then OUT-2.png, ... for further pages; the exit code (2 for a
// wrong command line), a failure told on standard error with the tool's
// name.
int RvprnRenderCommand(QStringList AArgs, const char* ATool);
