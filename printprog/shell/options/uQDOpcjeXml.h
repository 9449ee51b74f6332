#pragma once
// The options file "qdconfig.xml": the options object written and read by the
// framework's object serializer, indented, the document element named after
// the object's class (TQDOpcje), one child element per stored property and
// one nested element per option object (docs/formats/qdconfig-xml.md).

#include <QString>
#include <functional>

class TObject;

// Receives a line for the program's log (never a secret).
using TQDOpcjeLog = std::function<void(const QString& ALine)>;

// Reads the file into the existing object: an element sets its property, a
// missing one leaves it as it was. A value its property refuses (a margin out
// of range, a name that is no value of its enumeration) keeps the property's
// value and is reported to ALog. A file that cannot be read or is no XML
// raises the platform's file or XML error and changes nothing.
void QDOpcjeWczytajXml(TObject* AOpcje, const QString& AFileName, const TQDOpcjeLog& ALog = nullptr);

// The text of the file as QDOpcjeZapiszXml writes it. With AWzorzec (the
// options as the profile copy gives them) every option whose value differs
// from AWzorzec's is written too, also where its stored rule leaves it out,
// so a value set back to its default over a profile holding another value
// stays so after the next start.
QByteArray QDOpcjeXmlTekst(const TObject* AOpcje, const TObject* AWzorzec = nullptr);

// Writes the whole object through a temporary file and a rename, the file
// getting AMode (forced also on a file that had other permissions).
void QDOpcjeZapiszXml(const TObject* AOpcje, const QString& AFileName, int AMode, const TObject* AWzorzec = nullptr);
