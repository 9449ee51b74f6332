// One line per file: the MIME type Qt's database names for it by its name
// and content, then by its content alone (Qt takes a single matching glob,
// such as "*.xml", without looking inside).
#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QMimeDatabase db;
    for (int i = 1; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        QFile file(name);
        const QString byContent = db.mimeTypeForData(&file).name();
        std::printf("%s %s\n", db.mimeTypeForFile(name).name().toUtf8().constData(), byContent.toUtf8().constData());
    }
    return 0;
}
