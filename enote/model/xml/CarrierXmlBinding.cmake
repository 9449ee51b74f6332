# Carrier XML binding, part of enote_model: the hand-written DOM and node base,
# and one unit per schema generated at build time from its table under
# xml/tables by xml/gen_binding.py (the generated sources stay in the build tree).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(CARRIER_XML_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CARRIER_XML_GENERATED ${CMAKE_CURRENT_BINARY_DIR}/generated)
# table:unit
set(CARRIER_XML_UNITS
  country:HbELPPKPCargo.DataBind.Country
  cim:HbELPPKPCargo.DataBind.CIM
  smgs:HbELPPKPCargo.DataBind.SMGS)

target_sources(enote_model PRIVATE
  ${CARRIER_XML_DIR}/XmlDom.h ${CARRIER_XML_DIR}/XmlDom.cpp
  ${CARRIER_XML_DIR}/DataBindingNode.h ${CARRIER_XML_DIR}/DataBindingNode.cpp)
# The namespace settings live with the recognisers, which the launcher links alone.
target_link_libraries(enote_model PUBLIC enote_recognition platform_rtti platform_rtl pugixml::pugixml)
target_include_directories(enote_model PUBLIC ${CARRIER_XML_GENERATED})

foreach(entry IN LISTS CARRIER_XML_UNITS)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 table)
  list(GET parts 1 unit)
  set(table_file ${CARRIER_XML_DIR}/tables/${table}.txt)
  if(NOT EXISTS ${table_file})
    continue()
  endif()
  set(out ${CARRIER_XML_GENERATED}/enote/model/xml/${unit})
  add_custom_command(
    OUTPUT ${out}.h ${out}.cpp
    COMMAND Python3::Interpreter ${CARRIER_XML_DIR}/gen_binding.py ${table_file}
            --header ${out}.h --source ${out}.cpp
    DEPENDS ${CARRIER_XML_DIR}/gen_binding.py ${table_file}
    COMMENT "Generating carrier XML binding ${unit}"
    VERBATIM)
  target_sources(enote_model PRIVATE ${out}.h ${out}.cpp)
endforeach()
