/*
 * Builds arrival XML from rows of letters and reads it back into a data record. ReadArrival passes
 * its rows to ArrivalXml, wraps the bytes in a memory stream and gives them to a TReader made over
 * THbELPArrivalDocumentDataXML. Only the letter values are escaped; the type, the positions and
 * the element names go in as given.
 */
#pragma once
// Arrival documents written in a test: letters as (box, box column,
// element, element column, value) rows inside a root of the carrier's
// arrival namespace.

#include "enote/recognition/CarrierXmlSettings.h"
#include "enote/sheets/HbELPPKPCargo.Arrival.h"
#include <QList>

struct TLetter {
    QString Rubric, ColRubric, Element, ColElement, Value;
    TLetter(int R, int CR, const QString& E, int CE, const QString& V)
        : Rubric(QString::number(R)), ColRubric(QString::number(CR)), Element(E), ColElement(QString::number(CE)),
          Value(V)
    {
    }
    // Takes the positions as text, so a test can also write empty or non-numeric ones.
    TLetter(const QString& R, const QString& CR, const QString& E, const QString& CE, const QString& V)
        : Rubric(R), ColRubric(CR), Element(E), ColElement(CE), Value(V)
    {
    }
};

inline QString Escaped(QString AText)
{
    // Ampersands go first; the other order would escape again the ampersand that the less-than
    // replacement has just written.
    return AText.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
}

inline QByteArray ArrivalXml(const QString& AType, const QList<TLetter>& ALetters,
                             const QString& ALetterName = QStringLiteral("letter"))
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<arrival xmlns=\"%1\"><source>e-list</source>")
                    .arg(HbELPPKPCargo::CarrierXmlSettings().ArrivalNamespaceURI1);
    // A null type leaves the element out, while an empty, non-null one still writes it without
    // content.
    if (!AType.isNull())
        x += QStringLiteral("<type>%1</type>").arg(AType);
    // The many-argument form of arg fills the places in one pass, so a value containing %1 stays
    // as it is.
    for (const TLetter& l : ALetters)
        x += QStringLiteral("<%6><value>%5</value><numberOfRubric>%1</numberOfRubric><numberOfColRubric>%2"
                            "</numberOfColRubric><numberOfElement>%3</numberOfElement><numberOfColElement>%4"
                            "</numberOfColElement></%6>")
                 .arg(l.Rubric, l.ColRubric, l.Element, l.ColElement, Escaped(l.Value), ALetterName);
    return (x + QStringLiteral("</arrival>")).toUtf8();
}

template <class TReader, class TData>
TData ReadArrival(const QString& AType, const QList<TLetter>& ALetters)
{
    TMemoryStream m(ArrivalXml(AType, ALetters));
    TData d;
    IPtr<TReader> reader(new TReader(IPtr<IHbELPArrivalDocumentData>(new THbELPArrivalDocumentDataXML())));
    reader->LoadFromStream(m, d);
    return d;
}
