/*
 * Supplies a ready-made manifest as JSON text compiled into the program, together with its parsed
 * form. The text describes twelve linked documents, assemblies, parts and drawings, that refer to
 * one another by Windows path; each component, view and in-context path is the path of a document
 * in the same list, so a renamed path has to be changed wherever it is named. The parsed form is
 * made from that text alone, so the two cannot drift apart. Neither function keeps state, and they
 * may be called in any order.
 */
#include "install/SampleProduct.h"

namespace velmora::install {

// Returns a string literal, which lives as long as the program: a caller may keep the pointer and
// must not free it. The raw string hands its backslashes on unchanged, so "C:\\VAULT" reaches the
// parser with both, and JSON's own escape rule makes one of them; a single backslash before the V
// would be invalid JSON. The literal ends at the first closing parenthesis followed by json and a
// quote, so no value may contain that sequence.
const char* SampleManifestJson() {
  // Repeated component paths are separate occurrences: the top assembly lists the impeller twice
  // and the impeller lists its blade three times, so 2 x 3 = 6 blades stand below unique ID 1000,
  // and the bolt comes to 2 + 1 = 3, the last through the motor unit. The hub's in-context path
  // leads to the shaft of another subassembly and adds no component. The two documents being
  // modified name a user from the "users" list and have no shared_copy; the other ten have
  // shared_copy and no state.
  return R"json({
  "users": ["designer", "Anna Rossi"],
  "projects": ["PUMP STATION", "TEST RIG"],
  "current_project": "PUMP STATION",
  "library_folder_example": "C:\\VAULT\\SHARED\\Standard Parts\\",
  "documents": [
    {"uid": 1000, "id": "PUMP-1000", "path": "C:\\VAULT\\SHARED\\Pump Station\\PUMP-1000.SLDASM",
     "configuration": "Default", "shared_copy": true,
     "components": [
       "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\IMPELLER-1100.SLDASM",
       "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\IMPELLER-1100.SLDASM",
       "C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\MOTOR-1200.SLDASM",
       "C:\\VAULT\\SHARED\\Pump Station\\BASE-1300.SLDPRT",
       "C:\\VAULT\\SHARED\\Standard Parts\\BOLT-M8-1400.SLDPRT",
       "C:\\VAULT\\SHARED\\Standard Parts\\BOLT-M8-1400.SLDPRT"],
     "fields": {"DESCRIPTION": "Pump station, complete", "CATEGORY": "Assembly", "REVISION": "B",
                "CREATED_BY": "designer", "CREATION_DATE": "2024-03-01", "WEIGHT": 48.5, "COST": 1250.0,
                "MAKE_BUY": "Make", "CLIENT_ID": "CL-7", "NOTES": "Top assembly of the sample"}},
    {"uid": 1100, "id": "IMPELLER-1100", "path": "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\IMPELLER-1100.SLDASM",
     "configuration": "Default", "shared_copy": true,
     "components": [
       {"path": "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\BLADE-1110.SLDPRT", "configuration": "Long"},
       {"path": "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\BLADE-1110.SLDPRT", "configuration": "Long"},
       {"path": "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\BLADE-1110.SLDPRT", "configuration": "Long"},
       "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\HUB-1120.SLDPRT"],
     "fields": {"DESCRIPTION": "Impeller, three blades", "CATEGORY": "Assembly", "REVISION": "A",
                "CREATED_BY": "designer", "WEIGHT": 6.2, "MAKE_BUY": "Make"}},
    {"uid": 1110, "id": "BLADE-1110", "path": "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\BLADE-1110.SLDPRT",
     "configuration": "Long", "shared_copy": true,
     "fields": {"DESCRIPTION": "Impeller blade", "MATERIAL": "Bronze", "CATEGORY": "Part", "REVISION": "A",
                "WEIGHT": 1.1, "COST": 38.0, "MAKE_BUY": "Make"}},
    {"uid": 1120, "id": "HUB-1120", "path": "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\HUB-1120.SLDPRT",
     "configuration": "Default", "shared_copy": true,
     "in_context": ["C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\SHAFT-1210.SLDPRT"],
     "fields": {"DESCRIPTION": "Impeller hub, bore made to the shaft", "MATERIAL": "Steel", "CATEGORY": "Part",
                "REVISION": "A", "WEIGHT": 2.4, "COST": 55.5, "MAKE_BUY": "Make"}},
    {"uid": 1200, "id": "MOTOR-1200", "path": "C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\MOTOR-1200.SLDASM",
     "configuration": "Default", "shared_copy": true,
     "components": [
       "C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\SHAFT-1210.SLDPRT",
       "C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\HOUSING-1220.SLDPRT",
       "C:\\VAULT\\SHARED\\Standard Parts\\BOLT-M8-1400.SLDPRT"],
     "fields": {"DESCRIPTION": "Motor unit", "CATEGORY": "Assembly", "REVISION": "C", "SUPPLIER_ID": "SUP-118",
                "WEIGHT": 31.0, "COST": 640.0, "MAKE_BUY": "Buy"}},
    {"uid": 1210, "id": "SHAFT-1210", "path": "C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\SHAFT-1210.SLDPRT",
     "configuration": "Default", "state": "Being modified", "checked_out_by": "designer",
     "fields": {"DESCRIPTION": "Drive shaft", "MATERIAL": "Stainless steel", "CATEGORY": "Part", "REVISION": "B",
                "WEIGHT": 3.9, "LENGTH": 420.0, "COST": 120.0, "MAKE_BUY": "Make",
                "NOTES": "Being lengthened by designer"}},
    {"uid": 1220, "id": "HOUSING-1220", "path": "C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\HOUSING-1220.SLDPRT",
     "configuration": "Default", "state": "Being modified", "checked_out_by": "Anna Rossi",
     "fields": {"DESCRIPTION": "Motor housing", "MATERIAL": "Cast iron", "CATEGORY": "Part", "REVISION": "A",
                "WEIGHT": 18.3, "COST": 210.0, "MAKE_BUY": "Buy", "SUPPLIER_ID": "SUP-118"}},
    {"uid": 1300, "id": "BASE-1300", "path": "C:\\VAULT\\SHARED\\Pump Station\\BASE-1300.SLDPRT",
     "configuration": "Default", "shared_copy": true,
     "fields": {"DESCRIPTION": "Base plate", "MATERIAL": "Steel S235", "CATEGORY": "Part", "REVISION": "A",
                "WEIGHT": 12.0, "SURFACE": 0.48, "COST": 95.0, "MAKE_BUY": "Make"}},
    {"uid": 1400, "id": "BOLT-M8-1400", "path": "C:\\VAULT\\SHARED\\Standard Parts\\BOLT-M8-1400.SLDPRT",
     "configuration": "M8x40", "shared_copy": true, "project": "TEST RIG",
     "fields": {"DESCRIPTION": "Hexagon bolt M8x40", "MATERIAL": "Steel 8.8", "CATEGORY": "Standard",
                "SUPPLIER_ID": "SUP-042", "COST": 0.35, "MAKE_BUY": "Buy"}},
    {"uid": 2000, "id": "PUMP-1000-D", "path": "C:\\VAULT\\SHARED\\Pump Station\\Drawings\\PUMP-1000.SLDDRW",
     "shared_copy": true, "views": ["C:\\VAULT\\SHARED\\Pump Station\\PUMP-1000.SLDASM"],
     "fields": {"DESCRIPTION": "Pump station, general arrangement", "CATEGORY": "Drawing", "REVISION": "B",
                "SCALE": "1:5", "SHEET_FORMAT": "A1", "NUMBER_OF_SHEETS": 2}},
    {"uid": 2110, "id": "BLADE-1110-D", "path": "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\BLADE-1110.SLDDRW",
     "shared_copy": true, "views": ["C:\\VAULT\\SHARED\\Pump Station\\Impeller\\BLADE-1110.SLDPRT"],
     "fields": {"DESCRIPTION": "Impeller blade", "CATEGORY": "Drawing", "REVISION": "A", "SCALE": "1:1",
                "SHEET_FORMAT": "A3", "NUMBER_OF_SHEETS": 1}},
    {"uid": 2210, "id": "SHAFT-1210-D", "path": "C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\SHAFT-1210.SLDDRW",
     "shared_copy": true, "views": ["C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\SHAFT-1210.SLDPRT"],
     "fields": {"DESCRIPTION": "Drive shaft", "CATEGORY": "Drawing", "REVISION": "B", "SCALE": "1:2",
                "SHEET_FORMAT": "A2", "NUMBER_OF_SHEETS": 1}}
  ]
})json";
}

// Parses the text anew on each call and returns a separate Manifest, so a caller that changes its
// own leaves later calls unaffected. The compiler does not check the JSON, so a slip in the text
// shows at run time at the earliest, when it is parsed here.
Manifest SampleManifest() { return ParseManifest(SampleManifestJson(), "sample"); }

}  // namespace velmora::install
