// The web edition keeps the record in the browser's storage of the page.
#include "UAnswerRecord.h"
#include "UReportFile.h"

std::string RecordPlaceText() {
  return std::string("penyimpanan browser ini (berkas ") + kRecordFileName + "), di perangkat ini saja";
}
