// The smallest Qt program that writes a one-page PDF: the peer of the print
// program's batch export in the whole-process pairs of bench_programs.
//   qt_one_page_pdf <out.pdf>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QGuiApplication app(argc, argv);
    QPdfWriter w(QString::fromLocal8Bit(argv[1]));
    w.setResolution(96);
    w.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&w);
    p.setFont(QFont(QStringLiteral("Arial"), 10));
    p.drawText(QRectF(40, 40, 600, 20), QStringLiteral("LIST PRZEWOZOWY"));
    p.drawText(QRectF(40, 70, 600, 20), QStringLiteral("Nadawca: Zakłady Chemiczne Police S.A."));
    p.drawRect(QRectF(30, 30, 700, 1000));
    return p.end() ? 0 : 1;
}
