#pragma once
// Random damage to XML text for the readers' tests: one to AMaxEdits bytes
// replaced, inserted or removed, the bytes drawn from markup's own
// characters, a Polish letter, a zero byte and line ends.

#include <QByteArray>
#include <random>

inline QByteArray DamagedXml(QByteArray x, std::mt19937& random, int AMaxEdits)
{
    static const char alphabet[] = "<>&;#x\"'/!?-[]=\r\n\t AzŻ0\0";
    const int edits = std::uniform_int_distribution<int>(1, AMaxEdits)(random);
    for (int e = 0; e < edits && !x.isEmpty(); ++e) {
        const qsizetype at = std::uniform_int_distribution<qsizetype>(0, x.size() - 1)(random);
        const char c = alphabet[std::uniform_int_distribution<size_t>(0, sizeof(alphabet) - 2)(random)];
        switch (std::uniform_int_distribution<int>(0, 2)(random)) {
        case 0: x[at] = c; break;
        case 1: x.insert(at, c); break;
        default: x.remove(at, 1); break;
        }
    }
    return x;
}
