// Every text the page shows besides the core's, by name. The page's markup names them with
// data-text (data-text-placeholder, data-text-aria-label for those attributes); the script
// reads them through tr(), which gives them in the reader's language; a text that counts
// has a form KEY for most counts and KEYOne for the counts the language treats as one,
// read through trCount(). Kept plain, so that
// Qt's lupdate finds each text for the translations the window shares.
'use strict';

var QT_TRANSLATE_NOOP = function (context, text) { return text; };

var PAGE_TEXTS = {
  privacy: QT_TRANSLATE_NOOP('Page', 'Your track design stays on this computer. This page reads it right here and makes no network request at all: nothing is uploaded, nothing is loaded from elsewhere.'),
  fileLabel: QT_TRANSLATE_NOOP('Page', 'Track design (.td4)'),
  folderLabel: QT_TRANSLATE_NOOP('Page', 'or a folder'),
  dropHint: QT_TRANSLATE_NOOP('Page', 'or drop files or a folder anywhere on this page'),
  elevationLabel: QT_TRANSLATE_NOOP('Page', 'Starting elevation'),
  setElevation: QT_TRANSLATE_NOOP('Page', 'Set'),
  elevationHint: QT_TRANSLATE_NOOP('Page', '1 to 61; arrow keys step'),
  exports: QT_TRANSLATE_NOOP('Page', 'Export'),
  exportText: QT_TRANSLATE_NOOP('Page', 'Export text'),
  exportJson: QT_TRANSLATE_NOOP('Page', 'Export JSON'),
  exportSvg: QT_TRANSLATE_NOOP('Page', 'Export profile (SVG)'),
  collection: QT_TRANSLATE_NOOP('Page', 'Collection'),
  collectionFilter: QT_TRANSLATE_NOOP('Page', 'Filter by name, ride type, vehicle type or operating mode'),
  onlyWithin: QT_TRANSLATE_NOOP('Page', 'Only designs within 1 to 61'),
  exportCsv: QT_TRANSLATE_NOOP('Page', 'Export table (CSV)'),
  fileCaption: QT_TRANSLATE_NOOP('Page', 'File:'),
  rideTypeCaption: QT_TRANSLATE_NOOP('Page', 'Ride Type:'),
  vehicleTypeCaption: QT_TRANSLATE_NOOP('Page', 'Vehicle Type:'),
  opModeCaption: QT_TRANSLATE_NOOP('Page', 'Operating Mode:'),
  noFileLoaded: QT_TRANSLATE_NOOP('Page', '<No file loaded>'),
  trackSegments: QT_TRANSLATE_NOOP('Page', 'Track Segments:'),
  figures: QT_TRANSLATE_NOOP('Page', 'Figures'),
  profile: QT_TRANSLATE_NOOP('Page', 'Elevation profile'),
  footerNote: QT_TRANSLATE_NOOP('Page', 'Works offline; keyboard: Tab between the controls, arrows and Page Up/Down in the list.'),
  dropOverlay: QT_TRANSLATE_NOOP('Page', 'Drop the track design to open it'),
  columnName: QT_TRANSLATE_NOOP('Page', 'Name'),
  columnRideType: QT_TRANSLATE_NOOP('Page', 'Ride type'),
  columnVehicleType: QT_TRANSLATE_NOOP('Page', 'Vehicle type'),
  columnOpMode: QT_TRANSLATE_NOOP('Page', 'Operating mode'),
  columnSegments: QT_TRANSLATE_NOOP('Page', 'Segments'),
  columnTooHighLow: QT_TRANSLATE_NOOP('Page', 'Too high / too low'),
  columnChecksum: QT_TRANSLATE_NOOP('Page', 'Checksum'),
  columnProfile: QT_TRANSLATE_NOOP('Page', 'Profile'),
  profileOf: QT_TRANSLATE_NOOP('Page', 'Profile of %1'),
  reading: QT_TRANSLATE_NOOP('Page', 'Reading %1 of %2 designs'),
  designCount: QT_TRANSLATE_NOOP('Page', '%1 designs'),
  designCountOne: QT_TRANSLATE_NOOP('Page', '%1 design'),
  designsShown: QT_TRANSLATE_NOOP('Page', '%1 of %2 designs'),
  designsShownOne: QT_TRANSLATE_NOOP('Page', '%1 of %2 design'),
  unreadableFiles: QT_TRANSLATE_NOOP('Page', '%1 files cannot be read'),
  unreadableFilesOne: QT_TRANSLATE_NOOP('Page', '%1 file cannot be read'),
  countAndUnreadable: QT_TRANSLATE_NOOP('Page', '%1, %2'),
  cannotStart: QT_TRANSLATE_NOOP('Page', 'This browser could not start the page: %1'),
};
