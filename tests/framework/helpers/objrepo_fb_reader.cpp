// Reads one document of the database object store and prints the Text of
// the option object it holds: objrepo_fb_reader <database file> <id>.

#include "framework/HbADIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbObjectStore.h"
#include "framework/HbRepoTestTypes.h"
#include <cstdio>

// The exit code tells the caller what happened: 0 after printing, 1 for an Exception, whose
// message goes to stderr, 2 for a wrong argument count and 3 when the stored object is not a
// TTestOptions.
int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    try {
        // The types and the connection LP must be registered before Load and the deserializer need
        // them.
        HbAppOptionsInitialize();
        RegisterRepoTestTypes();
        THbConnectionDefs::Instance().Add(QStringLiteral("LP"),
                                          {QStringLiteral("DriverId=FB"), QStringLiteral("Database=") + QString::fromLocal8Bit(argv[1])});
        THbStoreObjectADParams params;
        params.SetConnectionName(QStringLiteral("LP"));
        params.SetFieldNameValue(QStringLiteral("o_dane"));
        params.SetSQLLoad(QStringLiteral("select o_id, o_dane from t_obiekty where o_id = :id"));
        // Supplies the value for :id in the select above.
        THbObjectStoreADObjectParams id;
        id.SetID(QString::fromLocal8Bit(argv[2]));
        pugi::xml_document doc;
        THbObjectStore* store = params.StoreObject();
        // The store receives plain pointers to id and doc, so both must stay alive until Load has
        // finished.
        store->ObjectParams = &id;
        store->XML = &doc;
        store->Load();
        TObject* o = nullptr;
        THbXMLSerializer::ObjectDeserialize(o, doc, nullptr, TTestOptions::StaticClass());
        auto* t = dynamic_cast<TTestOptions*>(o);
        if (!t)
            return 3;
        // Written as UTF-8 with no line break added, so the output is exactly the text.
        std::fputs(t->Text.toUtf8().constData(), stdout);
        delete o;
        return 0;
    } catch (const Exception& e) {
        std::fputs(e.Message().toUtf8().constData(), stderr);
        return 1;
    }
}
