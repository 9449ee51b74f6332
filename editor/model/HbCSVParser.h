#pragma once
// Delimited text files (separator ";" by default) with a header line of
// field names: THbCSVParser holds the file as lines and splits a line into
// values only when it becomes the current record; typed getters honour the
// parser's own date format and decimal separators. THbCSVToDataSet appends
// every record of a parser to a data set, by equal field names or by an
// explicit mapping.
//
// Splitting a line: a value that starts with a double quote (at the line's
// start or right after a separator) runs to the next double quote; when that
// quote ends the line or stands before a separator, the text between the
// quotes is the value. Otherwise the quotes are plain text and the value runs
// on to the next separator, quotes included. A doubled quote is no escape.
//
// Ownership: a parser owns its options and lines; a loader owns its options
// and only points at its parser and data set.

#include "framework/HbClasses.h"
#include "platform/db/DB.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <QStringList>

class TStream;

HB_DECLARE_EXCEPTION(ECSVParserException, Exception)

class THbCSVParserFormatOptions : public THbPersistent {
    HB_CLASS(THbCSVParserFormatOptions, THbPersistent)
public:
    // Defaults from the process's format settings at creation.
    THbCSVParserFormatOptions();
    const QString& DateFormat() const { return FDateFormat; }
    void SetDateFormat(const QString& v) { FDateFormat = v; }
    // The first character counts.
    const QString& DateSeparator() const { return FDateSeparator; }
    void SetDateSeparator(const QString& v) { FDateSeparator = v; }
    const QString& TimeSeparator() const { return FTimeSeparator; }
    void SetTimeSeparator(const QString& v) { FTimeSeparator = v; }
    // The first character is the decimal separator; every further one is
    // accepted in input as well.
    const QString& DecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(const QString& v) { FDecimalSeparator = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDateFormat, FDateSeparator, FTimeSeparator, FDecimalSeparator;
};

class THbCSVParserOptions : public THbPersistent {
    HB_CLASS(THbCSVParserOptions, THbPersistent)
public:
    THbCSVParserOptions();
    ~THbCSVParserOptions() override;
    bool FieldNamesInFirstLine() const { return FFieldNamesInFirstLine; }
    void SetFieldNamesInFirstLine(bool v) { FFieldNamesInFirstLine = v; }
    THbCSVParserFormatOptions* Format() const { return FFormat; }
    void SetFormat(const THbCSVParserFormatOptions* v) { FFormat->Assign(v); }
    // Only a one-character separator ever matches.
    const QString& Separator() const { return FSeparator; }
    void SetSeparator(const QString& v) { FSeparator = v; }
    bool UseDoubleQuotes() const { return FUseDoubleQuotes; }
    void SetUseDoubleQuotes(bool v) { FUseDoubleQuotes = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FFieldNamesInFirstLine = true;
    THbCSVParserFormatOptions* FFormat;
    QString FSeparator = QStringLiteral(";");
    bool FUseDoubleQuotes = true;
};

class THbCSVParser : public THbPersistent {
    HB_CLASS(THbCSVParser, THbPersistent)
public:
    THbCSVParser();
    ~THbCSVParser() override;

    THbCSVParserOptions* Options() const { return FOptions; }
    void SetOptions(const THbCSVParserOptions* v) { FOptions->Assign(v); }

    // Reads the whole file as text in that encoding (a byte-order mark of
    // that encoding is skipped). Raises the file's open or read error.
    void LoadFromFile(const QString& fileName, TTextEncoding encoding);
    void LoadFromStream(TStream& stream, TTextEncoding encoding);
    void LoadFromText(const QString& text);

    // Lines less the header line; never below 0.
    int32_t RecordCount() const;
    // 1-based; 0 before the first record (and for an empty file). 32-bit:
    // files of more than 65,535 records go on counting.
    int32_t RecNo() const { return FRecNo; }
    // Makes record n current: 0 raises "Nieprawidłowy numer rekordu: %d";
    // a record past the end raises the string list's index error and leaves
    // the current record as it was.
    void SetRecNo(int32_t n);
    void Next() { SetRecNo(FRecNo + 1); }
    void Prior();

    const QStringList& FieldNames() const { return FFieldNames; }
    // The values of the current record.
    const QStringList& Values() const { return FValues; }
    // The index of a field name (letter case ignored); raises
    // ECSVParserException "Nie znaleziono pola: %s" when there is none.
    int FieldIndex(const QString& name) const;

    QString GetValueAsString(int index) const;
    QString GetValueAsString(const QString& name) const { return GetValueAsString(FieldIndex(name)); }
    int GetValueAsInt(int index) const;
    int GetValueAsInt(const QString& name) const { return GetValueAsInt(FieldIndex(name)); }
    double GetValueAsFloat(int index) const;
    double GetValueAsFloat(const QString& name) const { return GetValueAsFloat(FieldIndex(name)); }
    TDateTime GetValueAsDateTime(int index) const;
    TDateTime GetValueAsDateTime(const QString& name) const { return GetValueAsDateTime(FieldIndex(name)); }

    // One line split by the current options (FieldNames decide whether a
    // line ending at a separator gets an empty last value).
    void SplitLine(const QString& line, QStringList& values) const;

private:
    void PrepareFormat();

    THbCSVParserOptions* FOptions;
    QStringList FLines;
    QStringList FFieldNames;
    QStringList FValues;
    QStringList FValuesBackup;
    int32_t FCurrentLine = 0;
    int32_t FRecNo = 0;
    TFormatSettings FFormat;
    QString FExtraDecimalSeparators;
};

class THbCSVToDataSetOptions : public THbPersistent {
    HB_CLASS(THbCSVToDataSetOptions, THbPersistent)
public:
    bool EmptyAsNull() const { return FEmptyAsNull; }
    void SetEmptyAsNull(bool v) { FEmptyAsNull = v; }
    // Lines "data-set field=CSV field".
    const QStringList& Mapping() const { return FMapping; }
    void SetMapping(const QStringList& v) { FMapping = v; }
    bool UseText() const { return FUseText; }
    void SetUseText(bool v) { FUseText = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FEmptyAsNull = false;
    QStringList FMapping;
    bool FUseText = false;
};

class THbCSVToDataSet : public THbPersistent {
    HB_CLASS(THbCSVToDataSet, THbPersistent)
public:
    THbCSVToDataSet();
    ~THbCSVToDataSet() override;
    THbCSVParser* CSV() const { return FCSV; }
    void SetCSV(THbCSVParser* v) { FCSV = v; }
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* v) { FDataSet = v; }
    THbCSVToDataSetOptions* Options() const { return FOptions; }
    void SetOptions(const THbCSVToDataSetOptions* v) { FOptions->Assign(v); }

    // Appends every record of the parser to the data set; a failing record
    // is cancelled and the error goes on (records before it stay).
    void AppendData();

private:
    void SetFieldValues();
    void SetFieldValue(TField* field, int csvIndex);

    THbCSVParser* FCSV = nullptr;   // not owned
    TDataSet* FDataSet = nullptr;   // not owned
    THbCSVToDataSetOptions* FOptions;
};

// The classes for streaming (once per process).
void RegisterHbCSVParserTypes();
