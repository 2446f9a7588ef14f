<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CommandTable</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>Create a new document</source>
        <translation>Créer un nouveau document</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>Open an existing document</source>
        <translation>Ouvrir un document existant</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open &amp;Folder...</source>
        <translation>Ouvrir un &amp;dossier...</translation>
    </message>
    <message>
        <source>Show every design of a folder side by side in the collection</source>
        <translation>Afficher côte à côte dans la collection tous les tracés d’un dossier</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save the active document</source>
        <translation>Enregistrer le document actif</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>Save the active document with a new name</source>
        <translation>Enregistrer le document actif sous un nouveau nom</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>&amp;Export ....</source>
        <translation>E&amp;xporter...</translation>
    </message>
    <message>
        <source>Writes the current track segment list to a plain text file</source>
        <translation>Écrit la liste actuelle des segments de voie dans un fichier texte brut</translation>
    </message>
    <message>
        <source>Export &amp;Table...</source>
        <translation>Exporter le &amp;tableau...</translation>
    </message>
    <message>
        <source>Writes the collection&apos;s table to a CSV file</source>
        <translation>Écrit le tableau de la collection dans un fichier CSV</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimer...</translation>
    </message>
    <message>
        <source>Print the active document</source>
        <translation>Imprimer le document actif</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>&amp;Aperçu avant impression</translation>
    </message>
    <message>
        <source>Display full pages</source>
        <translation>Afficher des pages entières</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Aperçu avant impression</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>&amp;Configuration de l’impression...</translation>
    </message>
    <message>
        <source>Change the printer and printing options</source>
        <translation>Changer l’imprimante et les options d’impression</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation>Configuration de l’impression</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Fichier récent</translation>
    </message>
    <message>
        <source>Open this document</source>
        <translation>Ouvrir ce document</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents</source>
        <translation>Quitter l’application&#xa0;; propose d’enregistrer les documents</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Set starting &amp;elevation....</source>
        <translation>Définir la &amp;hauteur de départ...</translation>
    </message>
    <message>
        <source>Set the elevation for the first track segment</source>
        <translation>Définir la hauteur du premier segment de voie</translation>
    </message>
    <message>
        <source>Set Elevation</source>
        <translation>Définir la hauteur</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Barre d’outils</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>Afficher ou masquer la barre d’outils</translation>
    </message>
    <message>
        <source>Toggle ToolBar</source>
        <translation>Barre d’outils oui/non</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Barre d’é&amp;tat</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>Afficher ou masquer la barre d’état</translation>
    </message>
    <message>
        <source>Toggle StatusBar</source>
        <translation>Barre d’état oui/non</translation>
    </message>
    <message>
        <source>Elevation &amp;Profile</source>
        <translation>&amp;Profil des hauteurs</translation>
    </message>
    <message>
        <source>Show or hide the elevation profile</source>
        <translation>Afficher ou masquer le profil des hauteurs</translation>
    </message>
    <message>
        <source>&amp;Collection</source>
        <translation>&amp;Collection</translation>
    </message>
    <message>
        <source>Show or hide the collection</source>
        <translation>Afficher ou masquer la collection</translation>
    </message>
    <message>
        <source>Toggle Collection</source>
        <translation>Collection oui/non</translation>
    </message>
    <message>
        <source>Korvane &amp;Manual</source>
        <translation>&amp;Manuel de Korvane</translation>
    </message>
    <message>
        <source>Open the manual of the program in the web browser</source>
        <translation>Ouvrir le manuel du programme dans le navigateur web</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>&amp;About Vyx Track Korvane...</source>
        <translation>À &amp;propos de Vyx Track Korvane...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright</source>
        <translation>Afficher les informations sur le programme, le numéro de version et le copyright</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard</source>
        <translation>Copier la sélection et la placer dans le presse-papiers</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard</source>
        <translation>Couper la sélection et la placer dans le presse-papiers</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>Insert Clipboard contents</source>
        <translation>Insérer le contenu du presse-papiers</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Annuler la dernière action</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Next Pane</source>
        <translation>Volet suivant</translation>
    </message>
    <message>
        <source>Switch to the next window pane</source>
        <translation>Passer au volet suivant de la fenêtre</translation>
    </message>
    <message>
        <source>Previous Pane</source>
        <translation>Volet précédent</translation>
    </message>
    <message>
        <source>Switch back to the previous window pane</source>
        <translation>Revenir au volet précédent de la fenêtre</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Debug Message (non-fatal error)</source>
        <translation>Message de débogage (erreur non fatale)</translation>
    </message>
    <message>
        <source>Checksum mismatch: this design may be damaged or altered.</source>
        <translation>Somme de contrôle incorrecte&#xa0;: ce tracé est peut-être endommagé ou modifié.</translation>
    </message>
    <message>
        <source>Unexpected file format.</source>
        <translation>Format de fichier inattendu.</translation>
    </message>
    <message>
        <source>Failed to open document.</source>
        <translation>Impossible d’ouvrir le document.</translation>
    </message>
    <message>
        <source>Error creating output file</source>
        <translation>Erreur lors de la création du fichier de sortie</translation>
    </message>
    <message>
        <source>Error writing output file</source>
        <translation>Erreur lors de l’écriture du fichier de sortie</translation>
    </message>
    <message>
        <source>The track list could not be shown: there is not enough memory.</source>
        <translation>La liste des segments ne peut pas être affichée&#xa0;: la mémoire est insuffisante.</translation>
    </message>
    <message>
        <source>Please enter an integer.</source>
        <translation>Veuillez saisir un nombre entier.</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>will not write over a track design</source>
        <translation>un tracé n’est jamais écrasé</translation>
    </message>
    <message>
        <source>No track design is open.</source>
        <translation>Aucun tracé n’est ouvert.</translation>
    </message>
    <message>
        <source>This design has no segment lines to draw.</source>
        <translation>Ce tracé n’a aucune ligne de segments à dessiner.</translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Segment</source>
        <translation>Segment</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Plus basse</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Plus haute</translation>
    </message>
    <message>
        <source>Above start</source>
        <translation>Au-dessus du départ</translation>
    </message>
    <message>
        <source>Below start</source>
        <translation>Sous le départ</translation>
    </message>
    <message>
        <source>Climb</source>
        <translation>Montée</translation>
    </message>
    <message>
        <source>Descent</source>
        <translation>Descente</translation>
    </message>
    <message>
        <source>Drops</source>
        <translation>Chutes</translation>
    </message>
    <message>
        <source>Largest drop</source>
        <translation>Plus grande chute</translation>
    </message>
    <message>
        <source>Ends at start</source>
        <translation>Finit à la hauteur de départ</translation>
    </message>
    <message>
        <source>Segments too high</source>
        <translation>Segments trop hauts</translation>
    </message>
    <message>
        <source>Segments too low</source>
        <translation>Segments trop bas</translation>
    </message>
    <message>
        <source>Station segments</source>
        <translation>Segments de gare</translation>
    </message>
    <message>
        <source>Chain lift segments</source>
        <translation>Segments à chaîne</translation>
    </message>
    <message>
        <source>Brake segments</source>
        <translation>Segments de frein</translation>
    </message>
    <message>
        <source>Booster segments</source>
        <translation>Segments d’accélération</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>Veuillez saisir un nombre entier entre %1 et %2.</translation>
    </message>
    <message>
        <source>Lowest %1</source>
        <translation>Plus basse %1</translation>
    </message>
    <message>
        <source>Highest %1</source>
        <translation>Plus haute %1</translation>
    </message>
    <message>
        <source>%1 segment too high</source>
        <translation>%1 segment trop haut</translation>
    </message>
    <message>
        <source>%1 segments too high</source>
        <translation>%1 segments trop hauts</translation>
    </message>
    <message>
        <source>%1 segment too low</source>
        <translation>%1 segment trop bas</translation>
    </message>
    <message>
        <source>%1 segments too low</source>
        <translation>%1 segments trop bas</translation>
    </message>
    <message>
        <source>all within %1 to %2</source>
        <translation>tous entre %1 et %2</translation>
    </message>
    <message>
        <source>Station (%1)</source>
        <translation>Gare (%1)</translation>
    </message>
    <message>
        <source>Chain lift (%1)</source>
        <translation>Remontée à chaîne (%1)</translation>
    </message>
    <message>
        <source>Checksum calculation failed.
Expected = %1
Actual = %2</source>
        <translation>Le calcul de la somme de contrôle a échoué.
Attendue = %1
Obtenue = %2</translation>
    </message>
    <message>
        <source>Cannot open %1.
%2.</source>
        <translation>Impossible d’ouvrir %1.
%2.</translation>
    </message>
    <message>
        <source>Cannot read %1.
%2.</source>
        <translation>Impossible de lire %1.
%2.</translation>
    </message>
    <message>
        <source>what was moved there meanwhile is now %1</source>
        <translation>ce qui y a été déplacé entre-temps est maintenant %1</translation>
    </message>
    <message>
        <source>Error creating output file: Not a regular file</source>
        <translation>Erreur lors de la création du fichier de sortie&#xa0;: pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Error creating output file: what was moved there meanwhile is now %1</source>
        <translation>Erreur lors de la création du fichier de sortie&#xa0;: ce qui y a été déplacé entre-temps est maintenant %1</translation>
    </message>
    <message>
        <source>%1: will not write over a track design</source>
        <translation>%1&#xa0;: un tracé n’est jamais écrasé</translation>
    </message>
    <message>
        <source>Disk full while accessing %1.</source>
        <translation>Disque plein lors de l’accès à %1.</translation>
    </message>
    <message>
        <source>empty file</source>
        <translation>fichier vide</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an integer from %2 to %3</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas un nombre entier de %2 à %3</translation>
    </message>
    <message>
        <source>Track segments (%1 total):</source>
        <translation>Segments de voie (%1 au total)&#xa0;:</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>Your track design stays on this computer. This page reads it right here and makes no network request at all: nothing is uploaded, nothing is loaded from elsewhere.</source>
        <translation>Votre tracé reste sur cet ordinateur. Cette page le lit ici même et ne fait aucune requête réseau&#xa0;: rien n’est envoyé, rien n’est chargé d’ailleurs.</translation>
    </message>
    <message>
        <source>Track design (.td4)</source>
        <translation>Tracé (.td4)</translation>
    </message>
    <message>
        <source>or a folder</source>
        <translation>ou un dossier</translation>
    </message>
    <message>
        <source>or drop files or a folder anywhere on this page</source>
        <translation>ou déposez des fichiers ou un dossier n’importe où sur cette page</translation>
    </message>
    <message>
        <source>Starting elevation</source>
        <translation>Hauteur de départ</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>1 to 61; arrow keys step</source>
        <translation>1 à 61&#xa0;; les flèches changent d’un cran</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Export text</source>
        <translation>Exporter le texte</translation>
    </message>
    <message>
        <source>Export JSON</source>
        <translation>Exporter en JSON</translation>
    </message>
    <message>
        <source>Export profile (SVG)</source>
        <translation>Exporter le profil (SVG)</translation>
    </message>
    <message>
        <source>Collection</source>
        <translation>Collection</translation>
    </message>
    <message>
        <source>Export table (CSV)</source>
        <translation>Exporter le tableau (CSV)</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Ride Type:</source>
        <translation>Type d’attraction&#xa0;:</translation>
    </message>
    <message>
        <source>Vehicle Type:</source>
        <translation>Type de véhicule&#xa0;:</translation>
    </message>
    <message>
        <source>Operating Mode:</source>
        <translation>Mode de fonctionnement&#xa0;:</translation>
    </message>
    <message>
        <source>&lt;No file loaded&gt;</source>
        <translation>&lt;Aucun fichier chargé&gt;</translation>
    </message>
    <message>
        <source>Track Segments:</source>
        <translation>Segments de voie&#xa0;:</translation>
    </message>
    <message>
        <source>Figures</source>
        <translation>Chiffres</translation>
    </message>
    <message>
        <source>Elevation profile</source>
        <translation>Profil des hauteurs</translation>
    </message>
    <message>
        <source>Works offline; keyboard: Tab between the controls, arrows and Page Up/Down in the list.</source>
        <translation>Fonctionne hors ligne&#xa0;; clavier&#xa0;: Tab entre les commandes, flèches et Page préc./suiv. dans la liste.</translation>
    </message>
    <message>
        <source>Drop the track design to open it</source>
        <translation>Déposez le tracé pour l’ouvrir</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Ride type</source>
        <translation>Type d’attraction</translation>
    </message>
    <message>
        <source>Vehicle type</source>
        <translation>Type de véhicule</translation>
    </message>
    <message>
        <source>Operating mode</source>
        <translation>Mode de fonctionnement</translation>
    </message>
    <message>
        <source>Segments</source>
        <translation>Segments</translation>
    </message>
    <message>
        <source>Too high / too low</source>
        <translation>Trop haut / trop bas</translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation>Somme de contrôle</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Profile of %1</source>
        <translation>Profil de %1</translation>
    </message>
    <message>
        <source>Reading %1 of %2 designs</source>
        <translation>Lecture de %1 tracés sur %2</translation>
    </message>
    <message>
        <source>%1 designs</source>
        <translation>%1 tracés</translation>
    </message>
    <message>
        <source>This browser could not start the page: %1</source>
        <translation>Ce navigateur n’a pas pu démarrer la page&#xa0;: %1</translation>
    </message>
    <message>
        <source>Filter by name, ride type, vehicle type or operating mode</source>
        <translation>Filtrer par nom, type d’attraction, type de véhicule ou mode de fonctionnement</translation>
    </message>
    <message>
        <source>Only designs within 1 to 61</source>
        <translation>Seulement les tracés entre 1 et 61</translation>
    </message>
    <message>
        <source>%1 design</source>
        <translation>%1 tracé</translation>
    </message>
    <message>
        <source>%1 of %2 designs</source>
        <translation>%1 tracés sur %2</translation>
    </message>
    <message>
        <source>%1 of %2 design</source>
        <translation>%1 tracé sur %2</translation>
    </message>
    <message>
        <source>%1 files cannot be read</source>
        <translation>%1 fichiers ne peuvent pas être lus</translation>
    </message>
    <message>
        <source>%1 file cannot be read</source>
        <translation>%1 fichier ne peut pas être lu</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>About Vyx Track Korvane</source>
        <translation>À propos de Vyx Track Korvane</translation>
    </message>
    <message>
        <source>Vyx Track Korvane Version %1</source>
        <translation>Vyx Track Korvane version %1</translation>
    </message>
    <message>
        <source>Copyright (C) the Vyx Track Korvane developers</source>
        <translation>Copyright (C) les développeurs de Vyx Track Korvane</translation>
    </message>
    <message>
        <source>Free software under the MIT licence.</source>
        <translation>Logiciel libre sous licence MIT.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sans titre</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d’outils</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Ride Type:</source>
        <translation>Type d’attraction&#xa0;:</translation>
    </message>
    <message>
        <source>Vehicle Type:</source>
        <translation>Type de véhicule&#xa0;:</translation>
    </message>
    <message>
        <source>Operating Mode:</source>
        <translation>Mode de fonctionnement&#xa0;:</translation>
    </message>
    <message>
        <source>Track Segments:</source>
        <translation>Segments de voie&#xa0;:</translation>
    </message>
    <message>
        <source>&lt;No file loaded&gt;</source>
        <translation>&lt;Aucun fichier chargé&gt;</translation>
    </message>
    <message>
        <source>Could not create file export dialog.</source>
        <translation>Impossible de créer la boîte de dialogue d’exportation.</translation>
    </message>
    <message>
        <source>Export Track List</source>
        <translation>Exporter la liste des segments</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Fichiers texte (*.txt)</translation>
    </message>
    <message>
        <source>&amp;Launch file after creation</source>
        <translation>Ou&amp;vrir le fichier après sa création</translation>
    </message>
    <message>
        <source>Set Elevation</source>
        <translation>Définir la hauteur</translation>
    </message>
    <message>
        <source>Set the desired elevation for the first track segment:</source>
        <translation>Hauteur souhaitée pour le premier segment de voie&#xa0;:</translation>
    </message>
    <message>
        <source>Starting elevation</source>
        <translation>Hauteur de départ</translation>
    </message>
    <message>
        <source>One higher</source>
        <translation>Un cran plus haut</translation>
    </message>
    <message>
        <source>One lower</source>
        <translation>Un cran plus bas</translation>
    </message>
    <message>
        <source>Elevation Profile</source>
        <translation>Profil des hauteurs</translation>
    </message>
    <message>
        <source>Save Picture As…</source>
        <translation>Enregistrer l’image sous…</translation>
    </message>
    <message>
        <source>Save Picture As</source>
        <translation>Enregistrer l’image sous</translation>
    </message>
    <message>
        <source>SVG Picture (*.svg)</source>
        <translation>Image SVG (*.svg)</translation>
    </message>
    <message>
        <source>PNG Picture (*.png)</source>
        <translation>Image PNG (*.png)</translation>
    </message>
    <message>
        <source>Could not save the picture as %1.

%2</source>
        <translation>Impossible d’enregistrer l’image sous %1.

%2</translation>
    </message>
    <message>
        <source>That is the open design, which is never written.</source>
        <translation>C’est le tracé ouvert, qui n’est jamais écrit.</translation>
    </message>
    <message>
        <source>Collection</source>
        <translation>Collection</translation>
    </message>
    <message>
        <source>Include &amp;subfolders</source>
        <translation>Inclure les &amp;sous-dossiers</translation>
    </message>
    <message>
        <source>Filter by name, ride type, vehicle type or operating mode</source>
        <translation>Filtrer par nom, type d’attraction, type de véhicule ou mode de fonctionnement</translation>
    </message>
    <message numerus="yes">
        <source>%v of %m designs</source>
        <translation>
            <numerusform>%v sur %m tracé</numerusform>
            <numerusform>%v sur %m tracés</numerusform>
        </translation>
    </message>
    <message>
        <source>Open a folder to see its designs side by side.</source>
        <translation>Ouvrez un dossier pour voir ses tracés côte à côte.</translation>
    </message>
    <message>
        <source>1 design</source>
        <translation>1 tracé</translation>
    </message>
    <message numerus="yes">
        <source>%1 designs</source>
        <translation>
            <numerusform>%1 tracé</numerusform>
            <numerusform>%1 tracés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 designs</source>
        <translation>
            <numerusform>%1 tracé sur %2</numerusform>
            <numerusform>%1 tracés sur %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %1 of %2 designs read.</source>
        <translation>
            <numerusform>Arrêté&#xa0;: %1 tracé lu sur %2.</numerusform>
            <numerusform>Arrêté&#xa0;: %1 tracés lus sur %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>The folder %1 is gone.</source>
        <translation>Le dossier %1 n’existe plus.</translation>
    </message>
    <message>
        <source>%1 is not a folder that can be read.</source>
        <translation>%1 n’est pas un dossier lisible.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Ride type</source>
        <translation>Type d’attraction</translation>
    </message>
    <message>
        <source>Vehicle type</source>
        <translation>Type de véhicule</translation>
    </message>
    <message>
        <source>Operating mode</source>
        <translation>Mode de fonctionnement</translation>
    </message>
    <message>
        <source>Segments</source>
        <translation>Segments</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Plus basse</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Plus haute</translation>
    </message>
    <message>
        <source>Below start</source>
        <translation>Sous le départ</translation>
    </message>
    <message>
        <source>Drops</source>
        <translation>Chutes</translation>
    </message>
    <message>
        <source>Largest drop</source>
        <translation>Plus grande chute</translation>
    </message>
    <message>
        <source>Chain lift</source>
        <translation>Remontée à chaîne</translation>
    </message>
    <message>
        <source>Too high</source>
        <translation>Trop haut</translation>
    </message>
    <message>
        <source>Too low</source>
        <translation>Trop bas</translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation>Somme de contrôle</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>The checksum does not match.</source>
        <translation>La somme de contrôle ne correspond pas.</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ouvrir un dossier</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>Exporter le tableau</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>Could not write the table to %1.

%2</source>
        <translation>Impossible d’écrire le tableau dans %1.

%2</translation>
    </message>
    <message>
        <source>That is a track design, which is never written.</source>
        <translation>C’est un tracé, qui n’est jamais écrit.</translation>
    </message>
    <message>
        <source>A drop is a longest run of segments that each end lower than they start. Largest drop: the most elevation lost in one drop.</source>
        <translation>Une chute est une plus longue suite de segments qui finissent chacun plus bas qu’ils ne commencent. Plus grande chute&#xa0;: la plus grande perte de hauteur en une chute.</translation>
    </message>
    <message>
        <source>How far the track goes below its first segment: the starting elevation less the lowest. More than 0 needs a trench, or raised ground under the station.</source>
        <translation>De combien la voie descend sous son premier segment&#xa0;: la hauteur de départ moins la plus basse. Au-delà de 0, il faut une tranchée, ou un terrain surélevé sous la gare.</translation>
    </message>
    <message>
        <source>How far the track climbs above its first segment: the highest less the starting elevation.</source>
        <translation>De combien la voie monte au-dessus de son premier segment&#xa0;: la plus haute moins la hauteur de départ.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>Shows the track segments of a .td4 track design file.</source>
        <translation>Affiche les segments de voie d’un fichier de tracé .td4.</translation>
    </message>
    <message>
        <source>The track design file to open, or a folder to show in the collection.</source>
        <translation>Le fichier de tracé à ouvrir, ou un dossier à montrer dans la collection.</translation>
    </message>
    <message>
        <source>Open the file without a window to print it (this program has no printing, and says so).</source>
        <translation>Ouvrir le fichier sans fenêtre pour l’imprimer (ce programme n’imprime pas, et le dit).</translation>
    </message>
    <message>
        <source>Like -p, with the printer, driver and port after the file.</source>
        <translation>Comme -p, avec l’imprimante, le pilote et le port après le fichier.</translation>
    </message>
    <message>
        <source>Started by the shell to take open requests: end at once.</source>
        <translation>Lancé par le shell pour recevoir les demandes d’ouverture&#xa0;: terminer aussitôt.</translation>
    </message>
    <message>
        <source>Remove the registration of the .td4 type and end.</source>
        <translation>Supprimer l’enregistrement du type .td4 et terminer.</translation>
    </message>
    <message>
        <source>Open a window of its own rather than hand the file to the korvane already running.</source>
        <translation>Ouvrir une fenêtre à part plutôt que de confier le fichier au korvane déjà lancé.</translation>
    </message>
    <message>
        <source>Printing needs the file to print.</source>
        <translation>L’impression a besoin du fichier à imprimer.</translation>
    </message>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos; for more information.
</source>
        <translation>%1&#xa0;: %2
Saisissez «&#xa0;%1 --help&#xa0;» pour plus d’informations.
</translation>
    </message>
    <message>
        <source>%1: %2: nothing was printed: this program has no printing.
</source>
        <translation>%1&#xa0;: %2&#xa0;: rien n’a été imprimé&#xa0;: ce programme n’imprime pas.
</translation>
    </message>
    <message>
        <source>%1: %2: nothing was sent to %3: this program has no printing.
</source>
        <translation>%1&#xa0;: %2&#xa0;: rien n’a été envoyé à %3&#xa0;: ce programme n’imprime pas.
</translation>
    </message>
    <message>
        <source>%1: %2; this window takes no files from later starts.
</source>
        <translation>%1&#xa0;: %2&#xa0;; cette fenêtre ne reçoit pas les fichiers des lancements suivants.
</translation>
    </message>
    <message>
        <source>%1: %2; later starts open windows of their own.
</source>
        <translation>%1&#xa0;: %2&#xa0;; les lancements suivants ouvrent leurs propres fenêtres.
</translation>
    </message>
    <message>
        <source>Qt options:
  -platform NAME            The window system to use: xcb, wayland or offscreen.
  -platformpluginpath PATH  A folder of further window system plugins.
  -platformtheme NAME       The desktop theme to follow.
  -plugin NAME              An input plugin to load.
  -display DISPLAY          The X display to show the window on.
  -geometry GEOMETRY        The window&apos;s first size and place (WxH+X+Y).
  -qwindowgeometry GEOMETRY The same on any window system.
  -qwindowicon FILE         The window&apos;s icon.
  -qwindowtitle TITLE       The first window&apos;s title.
  -session NAME             The desktop session to restore.
  -style NAME               The widget style (Fusion, Windows).
  -stylesheet FILE          A style sheet for the widgets.
  -reverse                  Lay the window out right to left.
  -widgetcount              Say at the end how many widgets were left.
  -nograb, -dograb          Whether menus may grab the mouse and keyboard.
  -sync                     Talk to the X server synchronously, for debugging.
</source>
        <translation>Options de Qt :
  -platform NOM             Le système de fenêtres à utiliser : xcb, wayland ou offscreen.
  -platformpluginpath CHEMIN Un dossier d’autres greffons de système de fenêtres.
  -platformtheme NOM        Le thème de bureau à suivre.
  -plugin NOM               Un greffon de saisie à charger.
  -display AFFICHAGE        L’affichage X où montrer la fenêtre.
  -geometry GÉOMÉTRIE       La première taille et position de la fenêtre (LxH+X+Y).
  -qwindowgeometry GÉOMÉTRIE La même chose sur tout système de fenêtres.
  -qwindowicon FICHIER      L’icône de la fenêtre.
  -qwindowtitle TITRE       Le titre de la première fenêtre.
  -session NOM              La session de bureau à restaurer.
  -style NOM                Le style des widgets (Fusion, Windows).
  -stylesheet FICHIER       Une feuille de style pour les widgets.
  -reverse                  Disposer la fenêtre de droite à gauche.
  -widgetcount              Dire à la fin combien de widgets restaient.
  -nograb, -dograb          Si les menus peuvent capturer la souris et le clavier.
  -sync                     Parler au serveur X de façon synchrone, pour le débogage.
</translation>
    </message>
    <message>
        <source>%1: cannot open a display to show the window on (DISPLAY and WAYLAND_DISPLAY name none that answers); korvane-list FILE lists a design on the terminal.
</source>
        <translation>%1&#xa0;: impossible d’ouvrir un affichage pour la fenêtre (DISPLAY et WAYLAND_DISPLAY n’en désignent aucun qui réponde)&#xa0;; korvane-list FICHIER affiche un tracé dans le terminal.
</translation>
    </message>
    <message>
        <source>The track list was written to %1, but it could not be shown: %2.</source>
        <translation>La liste des segments a été écrite dans %1, mais n’a pas pu être affichée&#xa0;: %2.</translation>
    </message>
    <message>
        <source>no program on this system is set to open it</source>
        <translation>aucun programme de ce système n’est prévu pour l’ouvrir</translation>
    </message>
    <message>
        <source>the desktop&apos;s opener (xdg-open) ended with status %1</source>
        <translation>le programme d’ouverture du bureau (xdg-open) s’est terminé avec le statut %1</translation>
    </message>
    <message>
        <source>The manual is not installed: %1 is missing.</source>
        <translation>Le manuel n’est pas installé&#xa0;: %1 est absent.</translation>
    </message>
    <message>
        <source>The manual %1 could not be shown: %2.</source>
        <translation>Le manuel %1 n’a pas pu être affiché&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Copy &amp;Line</source>
        <translation>Copier la &amp;ligne</translation>
    </message>
    <message>
        <source>Copy &amp;All Lines</source>
        <translation>Copier &amp;toutes les lignes</translation>
    </message>
    <message>
        <source>Track segments</source>
        <translation>Segments de voie</translation>
    </message>
    <message>
        <source>Open a track design with File &gt; Open (Ctrl+O), or drop one here.</source>
        <translation>Ouvrez un tracé avec Fichier &gt; Ouvrir (Ctrl+O), ou déposez-en un ici.</translation>
    </message>
    <message>
        <source>Open an example design (%1)</source>
        <translation>Ouvrir un tracé d’exemple (%1)</translation>
    </message>
    <message>
        <source>Segment %1</source>
        <translation>Segment %1</translation>
    </message>
    <message>
        <source>Segments %1 to %2</source>
        <translation>Segments %1 à %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 segments</source>
        <translation>
            <numerusform>%1 segment</numerusform>
            <numerusform>%1 segments</numerusform>
        </translation>
    </message>
    <message>
        <source>elevation %1</source>
        <translation>hauteur %1</translation>
    </message>
    <message>
        <source>elevation %1 to %2</source>
        <translation>hauteur %1 à %2</translation>
    </message>
    <message>
        <source>too high</source>
        <translation>trop haut</translation>
    </message>
    <message>
        <source>too low</source>
        <translation>trop bas</translation>
    </message>
    <message>
        <source>⚠ Checksum mismatch</source>
        <translation>⚠ Somme de contrôle incorrecte</translation>
    </message>
    <message>
        <source>The checksum does not match: this design may be damaged.</source>
        <translation>La somme de contrôle ne correspond pas&#xa0;: ce tracé est peut-être endommagé.</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Fichier&#xa0;: %1</translation>
    </message>
    <message>
        <source>Reason: %1.</source>
        <translation>Raison&#xa0;: %1.</translation>
    </message>
    <message>
        <source>the desktop&apos;s opener (xdg-open) could not be started (%1)</source>
        <translation>le programme d’ouverture du bureau (xdg-open) n’a pas pu être lancé (%1)</translation>
    </message>
    <message>
        <source>%1: other users can change this folder</source>
        <translation>%1&#xa0;: d’autres utilisateurs peuvent modifier ce dossier</translation>
    </message>
    <message>
        <source>%1: not a folder private to this user</source>
        <translation>%1&#xa0;: pas un dossier privé de cet utilisateur</translation>
    </message>
    <message>
        <source>%1: the name is too long for a local socket</source>
        <translation>%1&#xa0;: le nom est trop long pour un socket local</translation>
    </message>
    <message>
        <source>the path is too long to hand to the running korvane</source>
        <translation>le chemin est trop long pour être confié au korvane en cours</translation>
    </message>
    <message>
        <source>the running korvane did not take the file</source>
        <translation>le korvane en cours n’a pas pris le fichier</translation>
    </message>
    <message>
        <source>the running korvane does not answer</source>
        <translation>le korvane en cours ne répond pas</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>MAJ</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>DEFIL</translation>
    </message>
    <message>
        <source>VyxTrack Definition Files (*.td4)</source>
        <translation>Fichiers de définition VyxTrack (*.td4)</translation>
    </message>
    <message>
        <source>1 file cannot be read</source>
        <translation>1 fichier ne peut pas être lu</translation>
    </message>
    <message numerus="yes">
        <source>%1 files cannot be read</source>
        <translation>
            <numerusform>%1 fichier ne peut pas être lu</numerusform>
            <numerusform>%1 fichiers ne peuvent pas être lus</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Only designs &amp;within 1 to 61</source>
        <translation>Seulement les tracés &amp;entre 1 et 61</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>1 design written to %1.</source>
        <translation>1 tracé écrit dans %1.</translation>
    </message>
    <message numerus="yes">
        <source>%1 designs written to %2.</source>
        <translation>
            <numerusform>%1 tracé écrit dans %2.</numerusform>
            <numerusform>%1 tracés écrits dans %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation>Ouvrir le &amp;dossier parent</translation>
    </message>
    <message>
        <source>Copy &amp;Path</source>
        <translation>Copier le &amp;chemin</translation>
    </message>
    <message>
        <source>The folder %1 could not be shown: %2.</source>
        <translation>Le dossier %1 n’a pas pu être affiché&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>Profile of %1</source>
        <translation>Profil de %1</translation>
    </message>
    <message numerus="yes">
        <source>The table is incomplete: its load was stopped with %1 of %2 designs read. The file holds only the rows shown.</source>
        <translation>
            <numerusform>Le tableau est incomplet&#xa0;: son chargement a été arrêté après %1 tracé lu sur %2. Le fichier ne contient que les lignes affichées.</numerusform>
            <numerusform>Le tableau est incomplet&#xa0;: son chargement a été arrêté après %1 tracés lus sur %2. Le fichier ne contient que les lignes affichées.</numerusform>
        </translation>
    </message>
</context>
</TS>
