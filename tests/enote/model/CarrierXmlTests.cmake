# Carrier XML binding tests: the fill-and-check helpers are generated from the
# same tables as the binding; the golden files are also read by an
# independent reader (Python's XML parser, checked against the tables).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_xml_dir ${CMAKE_SOURCE_DIR}/enote/model/xml)
set(_fill_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
foreach(entry country:HbELPPKPCargo.DataBind.Country cim:HbELPPKPCargo.DataBind.CIM smgs:HbELPPKPCargo.DataBind.SMGS)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 table)
  if(NOT EXISTS ${_xml_dir}/tables/${table}.txt)
    continue()
  endif()
  string(TOUPPER ${table} upper)
  add_custom_command(
    OUTPUT ${_fill_dir}/fill_${table}.cpp
    COMMAND Python3::Interpreter ${_xml_dir}/gen_binding.py ${_xml_dir}/tables/${table}.txt
            --fill ${_fill_dir}/fill_${table}.cpp
    DEPENDS ${_xml_dir}/gen_binding.py ${_xml_dir}/tables/${table}.txt
    COMMENT "Generating carrier XML fill helpers for ${table}"
    VERBATIM)
  target_sources(test_enote_model PRIVATE ${_fill_dir}/fill_${table}.cpp)
  target_compile_definitions(test_enote_model PRIVATE CARRIER_XML_HAS_${upper}=1)
endforeach()

add_test(NAME carrier_xml_golden_independent_reader
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/check_carrier_golden.py
          ${_xml_dir}/tables ${CMAKE_SOURCE_DIR}/tests/fixtures/enote/model/carrier-xml)
