#pragma once
// The carrier web API client: the connection (URLs, authorisation and domain
// headers, the HTTP client with proxy authentication, the token), its
// factory, the connection options, and the four operation objects
// (shipments, shipment groups, searches, dictionaries).
//
// Ownership: a connection owns its HTTP client and its last call result; an
// operation object holds a counted reference to its connection and writes
// into that connection's last call result, so both always show the same.

#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "framework/HbSynCrtSock.h"
#include <memory>

HB_DECLARE_EXCEPTION(EELPConnection, HbException)

// Longest token accepted from the server, in bytes.
constexpr qsizetype ELPTokenMaxLength = 8192;

class TELPB2BConnection : public TInterfacedObject, public virtual IELPB2BConnection {
    HB_CLASS(TELPB2BConnection, TInterfacedObject)
public:
    // The host name is the server address (scheme, host, optional port and
    // path, no trailing "/"); an address without a scheme means https. The
    // time-out is in milliseconds. extraCAFile names a CA certificate trusted
    // besides the system's.
    TELPB2BConnection(const RawUTF8& hostName, uint32_t timeOut, const RawUTF8& proxyHost, const RawUTF8& proxyPort,
                      const RawUTF8& proxyUserName, const RawUTF8& proxyPassword,
                      const RawUTF8& extraCAFile = RawUTF8());
    ~TELPB2BConnection() override;

    TELPCallResult LastCallResult() override { return FLastCallResult; }
    uint32_t Call(const RawUTF8& type, const RawUTF8& function, const RawUTF8& params, RawUTF8& header, RawUTF8& data,
                  const RawUTF8& dataType, bool useToken) override;
    void ClearBehalfOf() override { FBehalfOf.Clear(); }
    TELPBehalfOf CurrentBehalfOf() override { return FBehalfOf; }
    TELPDomain CurrentDomain() override { return FDomain; }
    RawUTF8 CurrentToken() override { return FToken; }
    IPtr<IELPB2BDictionaries> Dictionaries() override;
    RawUTF8 HostName() override { return FHostName; }
    TELPCallResultStatus ReadToken(const RawUTF8& userName, const RawUTF8& password, TELPDomain domain) override;
    IPtr<IELPB2BShipment> Shipment() override;
    IPtr<IELPB2BShipmentGroups> ShipmentGroups() override;
    IPtr<IELPB2BReports> ShipmentsReports() override;
    void SetBehalfOf(const QString& countryCode, const QString& regon, int32_t organizationalUnit) override;
    RawUTF8 Version() override;

protected:
    // The current form: user name and password posted as a form.
    TELPCallResultStatus ReadTokenByForm(const RawUTF8& userName, const RawUTF8& password, TELPDomain domain);
    // The older form: user name and password in the query.
    TELPCallResultStatus ReadTokenByQuery(const RawUTF8& userName, const RawUTF8& password, TELPDomain domain);
    // Keeps the token of a 200 answer; raises HbException (the old token
    // stays) when it is not printable ASCII of at most ELPTokenMaxLength bytes.
    void TokenAccepted(RawUTF8& body, TELPDomain domain);
    // The server's reasons, or "HTTP <status>" when it gave none.
    void TokenRefused(const TELPCallResult& answer, uint32_t status);

    TELPBehalfOf FBehalfOf;
    RawUTF8 FHostName;
    std::unique_ptr<TWinHTTPWithProxyAuth> FRestClient;
    TELPDomain FDomain = edCLT;
    TELPCallResult FLastCallResult;
    RawUTF8 FToken;

private:
    RawUTF8 FPathPrefix;  // the path part of the host name, as given
};

// Chooses the token request by the server's version.
class TELPB2BConnection_340 : public TELPB2BConnection {
    HB_CLASS(TELPB2BConnection_340, TELPB2BConnection)
public:
    using TELPB2BConnection::TELPB2BConnection;
    TELPCallResultStatus ReadToken(const RawUTF8& userName, const RawUTF8& password, TELPDomain domain) override;
    // True for servers from 3.5.0 on and for a version that cannot be read.
    bool TokenByFormSupported();
    // The same decision on a version text.
    static bool TokenByFormSupportedFor(const RawUTF8& version);
};

class TELPB2BConnectionFactory : public TInterfacedObject, public virtual IELPB2BConnectionFactory {
    HB_CLASS(TELPB2BConnectionFactory, TInterfacedObject)
public:
    explicit TELPB2BConnectionFactory(const QString& extraCAFile = QString()) : FExtraCAFile(extraCAFile) {}
    IPtr<IELPB2BConnection> Produce(const QString& hostName, uint32_t timeOut, const QString& proxyHost,
                                    const QString& proxyPort, const QString& proxyUserName,
                                    const QString& proxyPassword) override;
    IPtr<IELPB2BConnection> Produce(const QString& hostName, const QString& userName, const QString& password,
                                    TELPDomain domain, uint32_t timeOut, const QString& proxyHost,
                                    const QString& proxyPort, const QString& proxyUserName,
                                    const QString& proxyPassword) override;

private:
    QString FExtraCAFile;
};

// Twelve plain values (and the extra CA file); the passwords are wiped when
// the object dies.
class TELPSystemConnectionOptionsData : public TInterfacedObject, public virtual IELPSystemConnectionOptionsData {
    HB_CLASS(TELPSystemConnectionOptionsData, TInterfacedObject)
public:
    TELPSystemConnectionOptionsData() = default;
    ~TELPSystemConnectionOptionsData() override;

    QString BehalfOfCountryCode() override { return FBehalfOfCountryCode; }
    QString BehalfOfRegon() override { return FBehalfOfRegon; }
    int32_t BehalfOfOrganizationalUnit() override { return FBehalfOfOrganizationalUnit; }
    QString ProxyHost() override { return FProxyHost; }
    QString ProxyPort() override { return FProxyPort; }
    QString ProxyUserName() override { return FProxyUserName; }
    QString ProxyPassword() override { return FProxyPassword; }
    QString ServerAddress() override { return FServerAddress; }
    uint32_t TimeOut() override { return FTimeOut; }
    TELPDomain UserDomain() override { return FUserDomain; }
    QString UserName() override { return FUserName; }
    QString UserPassword() override { return FUserPassword; }
    QString ExtraCAFile() override { return FExtraCAFile; }

    void SetBehalfOfCountryCode(const QString& value) override { FBehalfOfCountryCode = value; }
    void SetBehalfOfRegon(const QString& value) override { FBehalfOfRegon = value; }
    void SetBehalfOfOrganizationalUnit(int32_t value) override { FBehalfOfOrganizationalUnit = value; }
    void SetProxyHost(const QString& value) override { FProxyHost = value; }
    void SetProxyPort(const QString& value) override { FProxyPort = value; }
    void SetProxyUserName(const QString& value) override { FProxyUserName = value; }
    void SetProxyPassword(const QString& value) override;
    void SetServerAddress(const QString& value) override { FServerAddress = value; }
    void SetTimeOut(uint32_t value) override { FTimeOut = value; }
    void SetUserDomain(TELPDomain value) override { FUserDomain = value; }
    void SetUserName(const QString& value) override { FUserName = value; }
    void SetUserPassword(const QString& value) override;
    void SetExtraCAFile(const QString& value) override { FExtraCAFile = value; }

private:
    QString FServerAddress;
    TELPDomain FUserDomain = edCLT;
    QString FUserName, FUserPassword;
    QString FProxyHost, FProxyPort, FProxyUserName, FProxyPassword;
    uint32_t FTimeOut = 0;
    QString FBehalfOfCountryCode, FBehalfOfRegon;
    int32_t FBehalfOfOrganizationalUnit = 0;
    QString FExtraCAFile;
};

// ---------------------------------------------------------------- operations

class TELPB2BPackageBase : public TInterfacedObject, public virtual IELPB2BBase {
    HB_CLASS(TELPB2BPackageBase, TInterfacedObject)
public:
    // lastCallResult is the connection's own record; the package keeps the
    // connection (and so the record) alive.
    TELPB2BPackageBase(const IPtr<IELPB2BConnection>& connection, TELPCallResult* lastCallResult)
        : FConnection(connection), FLastCallResult(lastCallResult)
    {
    }
    TELPCallResult LastCallResult() override { return *FLastCallResult; }

protected:
    // "?" and the parts, one trailing "&" removed.
    static RawUTF8 QueryText(const RawUTF8& parts);
    static RawUTF8 KeyParts(const TELPShipmentKeys& keys);
    static RawUTF8 IdPart(const RawUTF8& shipmentId);
    // The explicit behalf-of text, else the connection's in the CLT domain.
    RawUTF8 BehalfOfPart(const RawUTF8& behalfOf);
    // Sends, reads a JSON answer (when there is a body) into the record and
    // makes it the last call result ("HTTP <status>" as its error when a
    // failure came without one); answers the HTTP status.
    template <class T>
    uint32_t CallJSON(const RawUTF8& type, const RawUTF8& function, const RawUTF8& params, RawUTF8 data,
                      const RawUTF8& dataType, T& answer);
    // crsError unless 200, else the last call result's status.
    TELPCallResultStatus ResultOf(uint32_t status) const;
    // 200: the raw body and crsOk; else the body as a call result (with
    // "HTTP <status>" when it names no error) and crsError. Either way the
    // status is the last call result's resultCode.
    TELPCallResultStatus CallRaw(const RawUTF8& function, const RawUTF8& params, RawUTF8& data);

    IPtr<IELPB2BConnection> FConnection;
    TELPCallResult* FLastCallResult;
};

class TELPB2BShipmentPackage : public TELPB2BPackageBase, public virtual IELPB2BShipment {
    HB_CLASS(TELPB2BShipmentPackage, TELPB2BPackageBase)
public:
    using TELPB2BPackageBase::TELPB2BPackageBase;
    TELPCallResult LastCallResult() override { return TELPB2BPackageBase::LastCallResult(); }

    TELPCallResultStatus Acceptance(const TELPShipmentKeys& keys, TDateTime dateTime,
                                    const RawUTF8& correlationId) override;
    TELPCallResultStatus Acceptance(const TELPShipmentKeys& keys, TDateTime dateTime) override;
    TELPCallResultStatus Attachment(const TELPShipmentKeys& keys, int32_t orderNumber, RawUTF8& data,
                                    const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus Attachment(const RawUTF8& shipmentId, int32_t orderNumber, RawUTF8& data,
                                    const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus Attachments(const TELPShipmentKeys& keys, QList<TELPShipmentAttachmentItem>& items,
                                     const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus Attachments(const RawUTF8& shipmentId, QList<TELPShipmentAttachmentItem>& items,
                                     const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus Delete(const RawUTF8& shipmentId, const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus PDF(const TELPShipmentKeys& keys, RawUTF8& data, TELPPrintType printType,
                             const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus PDF(const RawUTF8& shipmentId, RawUTF8& data, TELPPrintType printType,
                             const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus Read(const TELPShipmentKeys& keys, TELPDataType dataType, RawUTF8& data) override;
    TELPCallResultStatus Receipt(const TELPShipmentKeys& keys, TDateTime dateTime, const RawUTF8& correlationId,
                                 TELPShipmentReceiptItem& item, const QString& name) override;
    TELPCallResultStatus Receipt(const TELPShipmentKeys& keys, TDateTime dateTime, TELPShipmentReceiptItem& item,
                                 const QString& name) override;
    TELPCallResultStatus Status(const TELPShipmentKeys& keys, TELPShipmentStatus& status,
                                const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus Status(const RawUTF8& shipmentId, TELPShipmentStatus& status,
                                const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus Upload(RawUTF8& shipmentId, TStream& xml, const QStringList& attachmentFileNames,
                                const RawUTF8& behalfOf = RawUTF8()) override;

    // The multipart body of an upload and its content type (with the
    // Content-Length line); raises when no part could be built.
    static void EncodeMultipart(const RawUTF8& shipmentXml, const QStringList& attachmentFileNames, RawUTF8& body,
                                RawUTF8& contentType);

private:
    TELPCallResultStatus AttachmentCall(const RawUTF8& keyOrIdParts, int32_t orderNumber, RawUTF8& data,
                                        const RawUTF8& behalfOf);
    TELPCallResultStatus AttachmentsCall(const RawUTF8& keyOrIdParts, QList<TELPShipmentAttachmentItem>& items,
                                         const RawUTF8& behalfOf);
    TELPCallResultStatus PDFCall(const RawUTF8& keyOrIdParts, RawUTF8& data, TELPPrintType printType,
                                 const RawUTF8& behalfOf);
    TELPCallResultStatus StatusCall(const RawUTF8& keyOrIdParts, TELPShipmentStatus& status, const RawUTF8& behalfOf);
};

class TELPB2BShipmentGroupPackage : public TELPB2BPackageBase, public virtual IELPB2BShipmentGroups {
    HB_CLASS(TELPB2BShipmentGroupPackage, TELPB2BPackageBase)
public:
    using TELPB2BPackageBase::TELPB2BPackageBase;
    TELPCallResult LastCallResult() override { return TELPB2BPackageBase::LastCallResult(); }

    TELPCallResultStatus Delete(const RawUTF8& groupId, const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus PDF(const RawUTF8& groupId, RawUTF8& data, const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus Save(TDateTime dateTime, const RawUTF8& administration, const RawUTF8& stationNumber,
                              const QStringList& shipmentIds, RawUTF8& groupId,
                              const RawUTF8& behalfOf = RawUTF8()) override;
    TELPCallResultStatus Status(const RawUTF8& groupId, TELPGroupStatusItem& status,
                                const RawUTF8& behalfOf = RawUTF8()) override;
};

class TELPB2BShipmentsReportPackage : public TELPB2BPackageBase, public virtual IELPB2BReports {
    HB_CLASS(TELPB2BShipmentsReportPackage, TELPB2BPackageBase)
public:
    using TELPB2BPackageBase::TELPB2BPackageBase;
    TELPCallResult LastCallResult() override { return TELPB2BPackageBase::LastCallResult(); }

    TELPCallResultStatus ShipmentsAwaiting(TDateTime from, TDateTime to, QList<TELPShipmentRegItem>& items) override;
    TELPCallResultStatus ShipmentsNotified(TDateTime from, TDateTime to,
                                           QList<TELPShipmentAdviceItem>& items) override;
    TELPCallResultStatus ShipmentsSent(TDateTime from, TDateTime to, QList<TELPShipmentInItem>& items) override;

private:
    template <class R, class I>
    TELPCallResultStatus Search(TDateTime from, TDateTime to, const char* type, QList<I>& items);
};

class TELPB2BDictionariesPackage : public TELPB2BPackageBase, public virtual IELPB2BDictionaries {
    HB_CLASS(TELPB2BDictionariesPackage, TELPB2BPackageBase)
public:
    using TELPB2BPackageBase::TELPB2BPackageBase;
    TELPCallResult LastCallResult() override { return TELPB2BPackageBase::LastCallResult(); }

    TELPCallResultStatus DictionaryData(TDateTime from, TELPDictionaryGeneral dictionary,
                                        QList<TELPDictionaryGeneralItem>& items) override;
    TELPCallResultStatus DictionaryDataAdditionalCharges(TDateTime from,
                                                         QList<TELPDictionaryAdditionalChargeItem>& items) override;
    TELPCallResultStatus DictionaryDataBorderPoints(TDateTime from,
                                                    QList<TELPDictionaryBorderPointItem>& items) override;
    TELPCallResultStatus DictionaryDataCIMSMGSBorderStations(
        TDateTime from, QList<TELPDictionaryCIMSMGSBorderStationItem>& items) override;
    TELPCallResultStatus DictionaryDataFrighters(TDateTime from, QList<TELPDictionaryFrighterItem>& items) override;
    TELPCallResultStatus DictionaryDataRIDCommodity(TDateTime from,
                                                    QList<TELPDictionaryRIDCommodityItem>& items) override;
    TELPCallResultStatus DictionaryDataSidings(TDateTime from, QList<TELPDictionarySidingItem>& items) override;
    TELPCallResultStatus DictionaryDataSMGSBorderPoints(TDateTime from,
                                                        QList<TELPDictionarySMGSBorderPointItem>& items) override;
    TELPCallResultStatus DictionaryDataSMGSCommodities(TDateTime from,
                                                       QList<TELPDictionarySMGSCommodityItem>& items) override;
    TELPCallResultStatus DictionaryDataTariffs(TDateTime from, QList<TELPDictionaryTariffItem>& items) override;
    TELPCallResultStatus DictionaryDataUTILengthCodes(TDateTime from,
                                                      QList<TELPDictionaryUTILengthCodeItem>& items) override;
    TELPCallResultStatus DictionaryDataWagonOwners(TDateTime from,
                                                   QList<TELPDictionaryWagonOwnerItem>& items) override;
    TELPCallResultStatus DictionaryDataWagonAdministrations(
        TDateTime from, QList<TELPDictionaryWagonAdministrationItem>& items) override;
    TELPCallResultStatus DictionariesChanged(TDateTime from, QStringList& codes) override;

private:
    template <class T>
    TELPCallResultStatus Data(const RawUTF8& code, TDateTime from, QList<T>& items);
};
