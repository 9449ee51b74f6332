#pragma once
// Tolerant number reading of the weighbridge readers: a source field may
// carry units, blanks or letters around the number. Only the digits, the
// decimal separator and "-" are kept before converting.

#include <QChar>
#include <QString>
#include <cstdint>

// The regional decimal separator (the global format settings).
QChar RvDecimalSeparator();

bool RvTryStrToFloat(const QString& AText, double& AValue, QChar ADecimalSeparator);
bool RvTryStrToFloat(const QString& AText, double& AValue);
double RvStrToFloatDef(const QString& AText, double ADefault, QChar ADecimalSeparator);
double RvStrToFloatDef(const QString& AText, double ADefault);

// Tonnes written as decimal text turned into whole kilograms from the digits
// themselves, so 2,01 is 2010 and not 2009 as a binary product would give;
// further decimals are cut off. False when the kept text is no number.
bool RvTryTonnesTextToKg(const QString& AText, int64_t& AKg, QChar ADecimalSeparator);
