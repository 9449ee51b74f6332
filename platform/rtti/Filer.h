#pragma once
// Properties an object streams itself, besides its published ones
// (TPersistent::DefineProperties): a filer names each property and hands the
// object a writer or a reader for its value. The binary form is ours
// (docs/formats/xml-object-properties.md, "Defined properties"): per property
// its name (one length byte, UTF-8) and one tagged value. A reader checks
// every length against what remains and fails with EReadError, never with a
// crash or a huge allocation.

#include "platform/rtl/Streams.h"
#include <QString>
#include <functional>

class TReader;
class TWriter;

class TFiler {
public:
    using TReaderProc = std::function<void(TReader&)>;
    using TWriterProc = std::function<void(TWriter&)>;
    using TStreamProc = std::function<void(TStream&)>;

    explicit TFiler(TStream& stream) : FStream(stream) {}
    virtual ~TFiler();
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;

    // A property written as values (hasData: there is something to write).
    virtual void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                                bool hasData) = 0;
    // A property written as raw bytes.
    virtual void DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc& writeData,
                                      bool hasData) = 0;

protected:
    TStream& FStream;
};

class TWriter : public TFiler {
public:
    using TFiler::TFiler;
    void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc& writeData,
                              bool hasData) override;

    void WriteInteger(int64_t value);
    void WriteFloat(double value);
    void WriteString(const QString& value);
    void WriteBoolean(bool value);
    void WriteListBegin();
    void WriteListEnd();

private:
    void WritePropName(const QString& name);
    void WriteTag(uint8_t tag);
};

class TReader : public TFiler {
public:
    using TFiler::TFiler;
    void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc& writeData,
                              bool hasData) override;

    bool EndOfStream();
    // Reads the next property's name; Handled() is false until a definition
    // of that name read its value.
    void ReadPropName();
    const QString& PropName() const { return FPropName; }
    // Renames the current property, so that a value stored under an old name
    // can be offered to a definition under its new one.
    void SetPropName(const QString& name) { FPropName = name; }
    bool Handled() const { return FHandled; }
    // Passes over the current value (of a property nobody defines).
    void SkipValue();

    int64_t ReadInteger();
    double ReadFloat();
    QString ReadString();
    bool ReadBoolean();
    void ReadListBegin();
    void ReadListEnd();
    // The next value is the end of a list.
    bool EndOfList();

private:
    uint8_t ReadTag();
    uint8_t PeekTag();
    uint32_t ReadLength();
    void Expect(uint8_t tag);

    QString FPropName;
    bool FHandled = false;
};
