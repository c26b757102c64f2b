#pragma once

namespace velmora::test {

// TOP uses a part, a sub-assembly twice (once through SUB2), a text file (kind
// "G") with a component of its own, and a document without a row. The IDs
// order the siblings otherwise than the files and the unique IDs do.
inline constexpr const char* kWalkManifest = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\W\\TOP.SLDASM",
     "components": ["C:\\W\\Z.SLDPRT", "C:\\W\\SUB.SLDASM", "C:\\W\\NOROW.SLDPRT", "C:\\W\\NOTE.TXT",
                    "C:\\W\\SUB2.SLDASM"]},
    {"uid": 1001, "id": "ZED", "path": "C:\\W\\Z.SLDPRT"},
    {"uid": 1002, "id": "BETA", "path": "C:\\W\\SUB.SLDASM", "components": ["C:\\W\\PIN.SLDPRT", "C:\\W\\PIN.SLDPRT"]},
    {"uid": 1003, "id": "AAA", "path": "C:\\W\\NOROW.SLDPRT", "row": false},
    {"uid": 1004, "id": "NOTE", "path": "C:\\W\\NOTE.TXT"},
    {"uid": 1005, "id": "ALPHA", "path": "C:\\W\\SUB2.SLDASM", "components": ["C:\\W\\SUB.SLDASM", "C:\\W\\BOLT.SLDPRT"]},
    {"uid": 1006, "id": "HIDDEN", "path": "C:\\W\\HIDDEN.SLDPRT"},
    {"uid": 1007, "id": "PIN", "path": "C:\\W\\PIN.SLDPRT"},
    {"uid": 1008, "id": "BOLT", "path": "C:\\W\\BOLT.SLDPRT"}
  ],
  "links": [{"parent": 1004, "child": 1006}, {"parent": 1000, "child": 1003}]
})json";

// AsmTree1 after reading TOP: depth first, siblings by ID (ALPHA, BETA, ZED),
// SUB with its whole subtree under both parents, PIN once per occurrence.
inline const char* const kWalkTree1[] = {
    "1 0 TOP.SLDASM 1000 A", "2 1 SUB2.SLDASM 1005 A", "3 2 SUB.SLDASM 1002 A", "4 3 PIN.SLDPRT 1007 P",
    "5 3 PIN.SLDPRT 1007 P", "6 2 BOLT.SLDPRT 1008 P", "7 1 SUB.SLDASM 1002 A", "8 7 PIN.SLDPRT 1007 P",
    "9 7 PIN.SLDPRT 1007 P", "10 1 Z.SLDPRT 1001 P",
};

}  // namespace velmora::test
