#pragma once

namespace service {

class Hospital;

// Fills an empty database with the demo hospital of demo/hospital.json and the other demo/*.json
// files (built in as resources, each adding rows to the lists it names); transfers and messages
// are placed relative to the service's now.
void seedDemoHospital(Hospital &hospital);

} // namespace service
