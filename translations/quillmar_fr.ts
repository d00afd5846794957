<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>BatchNotes</name>
    <message>
        <source>re-encoded: not a whole number of blocks</source>
        <translation>réencodé : pas un nombre entier de blocs</translation>
    </message>
</context>
<context>
    <name>BatchTargets</name>
    <message>
        <source>The name pattern leaves no file name for it.</source>
        <translation>Le modèle de nom ne laisse aucun nom de fichier pour ce fichier.</translation>
    </message>
    <message>
        <source>It is the source of %1.</source>
        <translation>Ce fichier est la source de %1.</translation>
    </message>
    <message>
        <source>It receives the result of %1.</source>
        <translation>Ce fichier reçoit le résultat de %1.</translation>
    </message>
    <message>
        <source>%1 is a link to %2, whose name does not say the result&apos;s format; nothing is written through it.</source>
        <translation>%1 est un lien vers %2, dont le nom n&apos;indique pas le format du résultat ; rien n&apos;est écrit à travers lui.</translation>
    </message>
    <message>
        <source>The export folder is its own folder and the name stays: it would replace its original.</source>
        <translation>Le dossier d&apos;export est son propre dossier et le nom reste le même : le résultat remplacerait son original.</translation>
    </message>
    <message>
        <source>The result of %1 would replace the original: the export folder is the photo&apos;s own folder and the name stays the same. Choose another export folder, a name pattern that changes the name, numbered names for files already there, or overwriting the originals (with the Trash to keep them).</source>
        <translation>Le résultat de %1 remplacerait l&apos;original : le dossier d&apos;export est le dossier de la photo et le nom reste le même. Choisissez un autre dossier d&apos;export, un modèle de nom qui change le nom, des noms numérotés pour les fichiers déjà présents, ou l&apos;écrasement des originaux (avec la corbeille pour les garder).</translation>
    </message>
    <message>
        <source>%1 is already there and is not this file&apos;s source</source>
        <translation>%1 existe déjà et n&apos;est pas la source de ce fichier</translation>
    </message>
    <message>
        <source>No free name is left for it.</source>
        <translation>Il ne reste aucun nom libre pour lui.</translation>
    </message>
</context>
<context>
    <name>CChildView</name>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>The photo on show, as loaded or as processed.</source>
        <translation>La photo affichée, telle que chargée ou telle que traitée.</translation>
    </message>
    <message>
        <source>Preview, horizontal position</source>
        <translation>Aperçu, position horizontale</translation>
    </message>
    <message>
        <source>Moves a zoomed photo sideways.</source>
        <translation>Déplace une photo agrandie latéralement.</translation>
    </message>
    <message>
        <source>Preview, vertical position</source>
        <translation>Aperçu, position verticale</translation>
    </message>
    <message>
        <source>Moves a zoomed photo up and down.</source>
        <translation>Déplace une photo agrandie vers le haut et vers le bas.</translation>
    </message>
    <message>
        <source>Preview, no photo</source>
        <translation>Aperçu, aucune photo</translation>
    </message>
    <message>
        <source>No photo is shown: choose a file in the list.</source>
        <translation>Aucune photo n&apos;est affichée : choisissez un fichier dans la liste.</translation>
    </message>
    <message>
        <source>Preview of %1</source>
        <translation>Aperçu de %1</translation>
    </message>
    <message>
        <source>%1, %2 × %3 pixels</source>
        <translation>%1, %2 × %3 pixels</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Size of the photo shown</source>
        <translation>Taille de la photo affichée</translation>
    </message>
    <message>
        <source>Size of the result of the current settings</source>
        <translation>Taille du résultat avec les réglages actuels</translation>
    </message>
    <message>
        <source>Zoom level of the preview</source>
        <translation>Niveau de zoom de l&apos;aperçu</translation>
    </message>
    <message>
        <source>Photo: %1</source>
        <translation>Photo : %1</translation>
    </message>
    <message>
        <source>Result: %1</source>
        <translation>Résultat : %1</translation>
    </message>
    <message>
        <source>Result: none</source>
        <translation>Résultat : aucun</translation>
    </message>
    <message>
        <source>Zoom: %1 %</source>
        <translation>Zoom : %1 %</translation>
    </message>
    <message>
        <source>No operation is chosen: the files would only be saved again.</source>
        <translation>Aucune opération n&apos;est choisie : les fichiers seraient seulement enregistrés à nouveau.</translation>
    </message>
    <message>
        <source>Quillmar: batch finished</source>
        <translation>Quillmar : lot terminé</translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; is not a folder.</source>
        <translation>Le dossier d&apos;export « %1 » n&apos;est pas un dossier.</translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; does not exist. Create it?</source>
        <translation>Le dossier d&apos;export « %1 » n&apos;existe pas. Le créer ?</translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; cannot be created.</source>
        <translation>Le dossier d&apos;export « %1 » ne peut pas être créé.</translation>
    </message>
    <message>
        <source>The export folder &quot;%1&quot; cannot be written into.</source>
        <translation>Impossible d&apos;écrire dans le dossier d&apos;export « %1 ».</translation>
    </message>
    <message>
        <source>Remove all %1 files from the list? The files themselves stay where they are.</source>
        <translation>Retirer les %1 fichiers de la liste ? Les fichiers eux-mêmes restent où ils sont.</translation>
    </message>
    <message>
        <source>A batch is running. Stop it after the current file and quit?</source>
        <translation>Un lot est en cours. L&apos;arrêter après le fichier en cours et quitter ?</translation>
    </message>
    <message>
        <source>The remembered settings were not read (%1); the form starts with its defaults.</source>
        <translation>Les réglages mémorisés n&apos;ont pas été lus (%1) ; le formulaire démarre avec ses valeurs par défaut.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Not enough memory to plan the batch.</source>
        <translation>Pas assez de mémoire pour planifier le lot.</translation>
    </message>
    <message>
        <source>1 original will be replaced and cannot be restored.</source>
        <translation>1 original sera remplacé et ne pourra pas être restauré.</translation>
    </message>
    <message numerus="yes">
        <source>%n originals will be replaced and cannot be restored.</source>
        <translation>
            <numerusform>%n original sera remplacé et ne pourra pas être restauré.</numerusform>
            <numerusform>%n originaux seront remplacés et ne pourront pas être restaurés.</numerusform>
        </translation>
    </message>
    <message>
        <source>1 other file in the photos&apos; folders will be replaced and cannot be restored.</source>
        <translation>1 autre fichier dans les dossiers des photos sera remplacé et ne pourra pas être restauré.</translation>
    </message>
    <message numerus="yes">
        <source>%n other files in the photos&apos; folders will be replaced and cannot be restored.</source>
        <translation>
            <numerusform>%n autre fichier dans les dossiers des photos sera remplacé et ne pourra pas être restauré.</numerusform>
            <numerusform>%n autres fichiers dans les dossiers des photos seront remplacés et ne pourront pas être restaurés.</numerusform>
        </translation>
    </message>
    <message>
        <source>Planning the batch ...</source>
        <translation>Planification du lot ...</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>CommandTable</name>
    <message>
        <source>&amp;Add files ...</source>
        <translation>&amp;Ajouter des fichiers ...</translation>
    </message>
    <message>
        <source>Add image files to list.</source>
        <translation>Ajouter des fichiers image à la liste.</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>&amp;Delete all files</source>
        <translation>&amp;Retirer tous les fichiers</translation>
    </message>
    <message>
        <source>Delete all image files from list.</source>
        <translation>Retirer tous les fichiers image de la liste.</translation>
    </message>
    <message>
        <source>Delete all files</source>
        <translation>Retirer tous les fichiers</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Quit the application.</source>
        <translation>Quitter l&apos;application.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>&amp;Resize all files</source>
        <translation>&amp;Redimensionner tous les fichiers</translation>
    </message>
    <message>
        <source>Start to resize all files.</source>
        <translation>Lancer le redimensionnement de tous les fichiers.</translation>
    </message>
    <message>
        <source>Resize all files</source>
        <translation>Redimensionner tous les fichiers</translation>
    </message>
    <message>
        <source>View o&amp;riginal</source>
        <translation>Voir l&apos;&amp;original</translation>
    </message>
    <message>
        <source>View the original image.</source>
        <translation>Afficher l&apos;image d&apos;origine.</translation>
    </message>
    <message>
        <source>View original</source>
        <translation>Voir l&apos;original</translation>
    </message>
    <message>
        <source>Preview &amp;processed</source>
        <translation>&amp;Aperçu du résultat</translation>
    </message>
    <message>
        <source>Preview the processed image.</source>
        <translation>Afficher un aperçu de l&apos;image traitée.</translation>
    </message>
    <message>
        <source>Preview processed</source>
        <translation>Aperçu du résultat</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>Zoom a&amp;vant</translation>
    </message>
    <message>
        <source>Zoom in the photo.</source>
        <translation>Agrandir la photo.</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>Zoom a&amp;rrière</translation>
    </message>
    <message>
        <source>Zoom out the photo.</source>
        <translation>Réduire la photo.</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>&amp;Actual size</source>
        <translation>&amp;Taille réelle</translation>
    </message>
    <message>
        <source>Unzoom the photo,actual size.</source>
        <translation>Afficher la photo à sa taille réelle.</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>&amp;Fit view</source>
        <translation>Ajuster à la &amp;vue</translation>
    </message>
    <message>
        <source>Zoom the photo to fit view.</source>
        <translation>Ajuster la photo à la vue.</translation>
    </message>
    <message>
        <source>Fit view</source>
        <translation>Ajuster à la vue</translation>
    </message>
    <message>
        <source>&amp;Smooth zoomed-out view</source>
        <translation>Vue réduite &amp;lissée</translation>
    </message>
    <message>
        <source>Average the pixels of a zoomed-out photo, so fine detail is shown as it is.</source>
        <translation>Fait la moyenne des pixels d&apos;une photo réduite, pour que les détails fins s&apos;affichent tels qu&apos;ils sont.</translation>
    </message>
    <message>
        <source>&amp;ToolBar</source>
        <translation>Barre d&apos;&amp;outils</translation>
    </message>
    <message>
        <source>&amp;FileListBar</source>
        <translation>Liste des &amp;fichiers</translation>
    </message>
    <message>
        <source>&amp;ConfigBar</source>
        <translation>&amp;Paramètres</translation>
    </message>
    <message>
        <source>&amp;About ...</source>
        <translation>À &amp;propos ...</translation>
    </message>
    <message>
        <source>&amp;Online ...</source>
        <translation>En &amp;ligne ...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Resize</source>
        <translation>&amp;Redimensionner</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ai&amp;de</translation>
    </message>
    <message>
        <source>Fit new photos</source>
        <translation>Ajuster les nouvelles photos</translation>
    </message>
    <message>
        <source>Show each photo opened fitted to the view.</source>
        <translation>Afficher chaque photo ouverte ajustée à la vue.</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Le dossier %1 ne peut pas être créé.</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>The file, or a folder of its path, does not exist.</source>
        <translation>Le fichier, ou un dossier de son chemin, n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Permission denied.</source>
        <translation>Permission refusée.</translation>
    </message>
    <message>
        <source>The path names a folder or a device, not a file.</source>
        <translation>Le chemin désigne un dossier ou un périphérique, pas un fichier.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Le fichier est vide.</translation>
    </message>
    <message>
        <source> or </source>
        <translation> ou </translation>
    </message>
    <message>
        <source>Not a picture in a known format (%1).</source>
        <translation>Pas une image dans un format connu (%1).</translation>
    </message>
    <message>
        <source>No picture format can be written under this extension (%1).</source>
        <translation>Aucun format d&apos;image ne peut être écrit avec cette extension (%1).</translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete (truncated).</source>
        <translation>L&apos;image est endommagée ou incomplète (tronquée).</translation>
    </message>
    <message>
        <source>The picture or the file is too large.</source>
        <translation>L&apos;image ou le fichier est trop grand.</translation>
    </message>
    <message>
        <source>Not enough memory for the picture.</source>
        <translation>Mémoire insuffisante pour l&apos;image.</translation>
    </message>
    <message>
        <source>No space left on the device.</source>
        <translation>Plus d&apos;espace libre sur le périphérique.</translation>
    </message>
    <message>
        <source>The filesystem is read-only.</source>
        <translation>Le système de fichiers est en lecture seule.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>Le fichier est en lecture seule.</translation>
    </message>
    <message>
        <source>The picture could not be encoded in the file&apos;s format.</source>
        <translation>L&apos;image n&apos;a pas pu être encodée dans le format du fichier.</translation>
    </message>
    <message>
        <source>There is no picture to write.</source>
        <translation>Il n&apos;y a aucune image à écrire.</translation>
    </message>
    <message>
        <source>Another file of this run uses this file.</source>
        <translation>Un autre fichier de ce traitement utilise ce fichier.</translation>
    </message>
    <message>
        <source>The system reported an error:</source>
        <translation>Le système a signalé une erreur :</translation>
    </message>
    <message>
        <source>Another file took its place after the run was planned; it was not replaced.</source>
        <translation>Un autre fichier a pris sa place après la planification de l&apos;exécution ; il n&apos;a pas été remplacé.</translation>
    </message>
</context>
<context>
    <name>FileStatus</name>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>GuiMessagePresenter</name>
    <message>
        <source>Do not show further errors in this batch</source>
        <translation>Ne plus afficher d&apos;erreurs pour ce lot</translation>
    </message>
</context>
<context>
    <name>ImageFileTypes</name>
    <message>
        <source>%1 files(%2)</source>
        <translation>Fichiers %1(%2)</translation>
    </message>
    <message>
        <source>Supported files</source>
        <translation>Fichiers pris en charge</translation>
    </message>
</context>
<context>
    <name>NamePattern</name>
    <message>
        <source>The name pattern has a &quot;}&quot; without its &quot;{&quot;.</source>
        <translation>Le modèle de nom contient une « } » sans « { » correspondante.</translation>
    </message>
    <message>
        <source>The name pattern has a &quot;{&quot; without its &quot;}&quot;.</source>
        <translation>Le modèle de nom contient une « { » sans « } » correspondante.</translation>
    </message>
    <message>
        <source>Unknown name field {%1}: only {n} takes a width, from 1 to 9 ({n:3}).</source>
        <translation>Champ de nom inconnu {%1} : seul {n} accepte une largeur, de 1 à 9 ({n:3}).</translation>
    </message>
    <message>
        <source>Unknown name field {%1}. Use {name}, {ext}, {n}, {n:3}, {width}, {height} or {date}.</source>
        <translation>Champ de nom inconnu {%1}. Utilisez {name}, {ext}, {n}, {n:3}, {width}, {height} ou {date}.</translation>
    </message>
    <message>
        <source>Please input a name pattern, such as {name}.</source>
        <translation>Veuillez saisir un modèle de nom, par exemple {name}.</translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot; or NUL.</source>
        <translation>Un nom de fichier ne peut contenir ni « / » ni NUL.</translation>
    </message>
    <message>
        <source>A file name cannot be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>Un nom de fichier ne peut être ni « . » ni « .. ».</translation>
    </message>
</context>
<context>
    <name>PathExpansion</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 (%2 paths)</source>
        <translation>%1 (%2 chemins)</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>introuvable</translation>
    </message>
    <message>
        <source>not an image file</source>
        <translation>pas un fichier image</translation>
    </message>
    <message>
        <source>no image files in the folder</source>
        <translation>aucun fichier image dans le dossier</translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation>Ignorés : %1</translation>
    </message>
    <message>
        <source>export folder</source>
        <translation>dossier d&apos;export</translation>
    </message>
    <message>
        <source>unreadable folder</source>
        <translation>dossier illisible</translation>
    </message>
    <message>
        <source>link to a folder</source>
        <translation>lien vers un dossier</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>&quot;%1&quot; cannot be a preset&apos;s name (1 to 100 characters, no &quot;/&quot;, not starting with &quot;.&quot;)</source>
        <translation>« %1 » ne peut pas être le nom d&apos;un préréglage (1 à 100 caractères, sans « / », ne commençant pas par « . »)</translation>
    </message>
    <message>
        <source>no preset named &quot;%1&quot; in %2</source>
        <translation>aucun préréglage nommé « %1 » dans %2</translation>
    </message>
    <message>
        <source>preset &quot;%1&quot;: %2</source>
        <translation>préréglage « %1 » : %2</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>impossible d&apos;écrire %1</translation>
    </message>
    <message>
        <source>no preset named &quot;%1&quot;</source>
        <translation>aucun préréglage nommé « %1 »</translation>
    </message>
    <message>
        <source>preset &quot;%1&quot;, line %2: %3: %4</source>
        <translation>préréglage « %1 », ligne %2 : %3 : %4</translation>
    </message>
    <message>
        <source>preset &quot;%1&quot;: %2: %3</source>
        <translation>préréglage « %1 » : %2 : %3</translation>
    </message>
    <message>
        <source>preset %1: where results go is not taken from presets</source>
        <translation>préréglage %1 : la destination des résultats n&apos;est pas reprise des préréglages</translation>
    </message>
    <message>
        <source>preset &quot;%1&quot;, line %2: %3</source>
        <translation>préréglage « %1 », ligne %2 : %3</translation>
    </message>
</context>
<context>
    <name>PresetsMenu</name>
    <message>
        <source>Save preset</source>
        <translation>Enregistrer le préréglage</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Nom du préréglage :</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>&amp;Presets</source>
        <translation>&amp;Préréglages</translation>
    </message>
    <message>
        <source>&amp;Save preset ...</source>
        <translation>&amp;Enregistrer un préréglage ...</translation>
    </message>
    <message>
        <source>&amp;Delete preset</source>
        <translation>&amp;Supprimer un préréglage</translation>
    </message>
    <message>
        <source>Delete the preset &quot;%1&quot;?</source>
        <translation>Supprimer le préréglage « %1 » ?</translation>
    </message>
    <message>
        <source>Replace the preset &quot;%1&quot;?</source>
        <translation>Remplacer le préréglage « %1 » ?</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>%1 is larger than %2 KiB: not a settings file</source>
        <translation>%1 dépasse %2 Kio : ce n&apos;est pas un fichier de réglages</translation>
    </message>
    <message>
        <source>%1 is a folder, not a settings file</source>
        <translation>%1 est un dossier, pas un fichier de réglages</translation>
    </message>
    <message>
        <source>%1 is a device, a pipe or a socket, not a settings file</source>
        <translation>%1 est un périphérique, un tube ou une socket, pas un fichier de réglages</translation>
    </message>
</context>
<context>
    <name>SettingsText</name>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot;</source>
        <translation>paramètre inconnu « %1 »</translation>
    </message>
    <message>
        <source>%1: cannot take &quot;%2&quot;</source>
        <translation>%1 : la valeur « %2 » n&apos;est pas acceptée</translation>
    </message>
</context>
<context>
    <name>Trash</name>
    <message>
        <source>Cannot make the Trash folder %1: %2.</source>
        <translation>Impossible de créer le dossier de corbeille %1 : %2.</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>ce n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>Cannot move %1 to the Trash: %2.</source>
        <translation>Impossible de mettre %1 à la corbeille : %2.</translation>
    </message>
    <message>
        <source>Cannot write into the Trash %1: %2.</source>
        <translation>Impossible d&apos;écrire dans la corbeille %1 : %2.</translation>
    </message>
    <message>
        <source>Cannot move %1 to the Trash %2: %3.</source>
        <translation>Impossible de mettre %1 dans la corbeille %2 : %3.</translation>
    </message>
    <message>
        <source>Cannot move %1 to the Trash: no free name for it in %2.</source>
        <translation>Impossible de mettre %1 à la corbeille : aucun nom libre dans %2.</translation>
    </message>
</context>
<context>
    <name>TwConfigPane</name>
    <message>
        <source>ConfigBar</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Settings pane</source>
        <translation>Panneau des paramètres</translation>
    </message>
    <message>
        <source>Float %1</source>
        <translation>Détacher %1</translation>
    </message>
    <message>
        <source>Undocks the pane %1, or docks it again.</source>
        <translation>Détache le panneau %1, ou l&apos;ancre à nouveau.</translation>
    </message>
    <message>
        <source>Close %1</source>
        <translation>Fermer %1</translation>
    </message>
    <message>
        <source>Hides the pane %1.</source>
        <translation>Masque le panneau %1.</translation>
    </message>
</context>
<context>
    <name>TwConfigView</name>
    <message>
        <source>Select Export Folder</source>
        <translation>Choisir le dossier d&apos;export</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>Miroir</translation>
    </message>
    <message>
        <source>Horizontally</source>
        <translation>Horizontalement</translation>
    </message>
    <message>
        <source>Vertically</source>
        <translation>Verticalement</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Clockwise</source>
        <translation>Sens horaire</translation>
    </message>
    <message>
        <source>CounterClockwise</source>
        <translation>Sens antihoraire</translation>
    </message>
    <message>
        <source>By Pixel</source>
        <translation>En pixels</translation>
    </message>
    <message>
        <source>By Percentage</source>
        <translation>En pourcentage</translation>
    </message>
    <message>
        <source>Overwrite old file</source>
        <translation>Écraser l&apos;ancien fichier</translation>
    </message>
    <message>
        <source>Export to other folder</source>
        <translation>Exporter vers un autre dossier</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Rogner</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Redimensionner</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Smooth (anti-aliased)</source>
        <translation>Lissé (anticrénelé)</translation>
    </message>
    <message>
        <source>Save as:</source>
        <translation>Enregistrer en :</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualité :</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Comme la source</translation>
    </message>
    <message>
        <source>PNG:</source>
        <translation>PNG :</translation>
    </message>
    <message>
        <source>TIFF:</source>
        <translation>TIFF :</translation>
    </message>
    <message>
        <source>Lossless when possible</source>
        <translation>Sans perte si possible</translation>
    </message>
    <message>
        <source>Metadata:</source>
        <translation>Métadonnées :</translation>
    </message>
    <message>
        <source>Only shrink</source>
        <translation>Réduire seulement</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Width / height</source>
        <translation>Largeur / hauteur</translation>
    </message>
    <message>
        <source>Long edge</source>
        <translation>Grand côté</translation>
    </message>
    <message>
        <source>Short edge</source>
        <translation>Petit côté</translation>
    </message>
    <message>
        <source>Fit within W x H</source>
        <translation>Tenir dans L x H</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>La plus petite</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Keep all</source>
        <translation>Tout garder</translation>
    </message>
    <message>
        <source>Remove location</source>
        <translation>Retirer le lieu</translation>
    </message>
    <message>
        <source>Remove all but the colour profile</source>
        <translation>Tout retirer sauf le profil de couleur</translation>
    </message>
    <message>
        <source>Cut left</source>
        <translation>Rogner à gauche</translation>
    </message>
    <message>
        <source>Cut right</source>
        <translation>Rogner à droite</translation>
    </message>
    <message>
        <source>Cut top</source>
        <translation>Rogner en haut</translation>
    </message>
    <message>
        <source>Cut bottom</source>
        <translation>Rogner en bas</translation>
    </message>
    <message>
        <source>Resize width</source>
        <translation>Redimensionner la largeur</translation>
    </message>
    <message>
        <source>Resize height</source>
        <translation>Redimensionner la hauteur</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>The operations applied to the preview and to every file of a batch.</source>
        <translation>Les opérations appliquées à l&apos;aperçu et à chaque fichier d&apos;un lot.</translation>
    </message>
    <message>
        <source>Mirror the photo.</source>
        <translation>Retourner la photo en miroir.</translation>
    </message>
    <message>
        <source>Turn the photo by any angle.</source>
        <translation>Faire pivoter la photo d&apos;un angle quelconque.</translation>
    </message>
    <message>
        <source>Cut margins away, by pixels or by percent.</source>
        <translation>Rogner les marges, en pixels ou en pourcentage.</translation>
    </message>
    <message>
        <source>Give the photo a new size.</source>
        <translation>Donner une nouvelle taille à la photo.</translation>
    </message>
    <message>
        <source>Where and how the results are written.</source>
        <translation>Où et comment les résultats sont écrits.</translation>
    </message>
    <message>
        <source>Mirror the photo: horizontally, vertically or both.</source>
        <translation>Retourner la photo en miroir : horizontalement, verticalement ou les deux.</translation>
    </message>
    <message>
        <source>Flip horizontally</source>
        <translation>Miroir horizontal</translation>
    </message>
    <message>
        <source>Mirror the photo left to right.</source>
        <translation>Retourner la photo de gauche à droite.</translation>
    </message>
    <message>
        <source>Flip vertically</source>
        <translation>Miroir vertical</translation>
    </message>
    <message>
        <source>Mirror the photo top to bottom.</source>
        <translation>Retourner la photo de haut en bas.</translation>
    </message>
    <message>
        <source>Turn the photo by the angle below.</source>
        <translation>Faire pivoter la photo de l&apos;angle ci-dessous.</translation>
    </message>
    <message>
        <source>Rotate clockwise</source>
        <translation>Pivoter dans le sens horaire</translation>
    </message>
    <message>
        <source>Turn the photo clockwise.</source>
        <translation>Faire pivoter la photo dans le sens horaire.</translation>
    </message>
    <message>
        <source>Rotate counter-clockwise</source>
        <translation>Pivoter dans le sens antihoraire</translation>
    </message>
    <message>
        <source>Turn the photo counter-clockwise.</source>
        <translation>Faire pivoter la photo dans le sens antihoraire.</translation>
    </message>
    <message>
        <source>Rotation angle</source>
        <translation>Angle de rotation</translation>
    </message>
    <message>
        <source>The angle in degrees, 0 to 360: type it, or choose 0, 90, 180 or 270.</source>
        <translation>L&apos;angle en degrés, de 0 à 360 : saisissez-le, ou choisissez 0, 90, 180 ou 270.</translation>
    </message>
    <message>
        <source>Rotation angle in degrees</source>
        <translation>Angle de rotation en degrés</translation>
    </message>
    <message>
        <source>Cut a margin away on the left side.</source>
        <translation>Rogner une marge du côté gauche.</translation>
    </message>
    <message>
        <source>Count the left margin in pixels.</source>
        <translation>Compter la marge gauche en pixels.</translation>
    </message>
    <message>
        <source>Count the left margin in percent of the width.</source>
        <translation>Compter la marge gauche en pourcentage de la largeur.</translation>
    </message>
    <message>
        <source>Cut a margin away on the right side.</source>
        <translation>Rogner une marge du côté droit.</translation>
    </message>
    <message>
        <source>Count the right margin in pixels.</source>
        <translation>Compter la marge droite en pixels.</translation>
    </message>
    <message>
        <source>Count the right margin in percent of the width.</source>
        <translation>Compter la marge droite en pourcentage de la largeur.</translation>
    </message>
    <message>
        <source>Cut a margin away at the top.</source>
        <translation>Rogner une marge en haut.</translation>
    </message>
    <message>
        <source>Count the top margin in pixels.</source>
        <translation>Compter la marge du haut en pixels.</translation>
    </message>
    <message>
        <source>Count the top margin in percent of the height.</source>
        <translation>Compter la marge du haut en pourcentage de la hauteur.</translation>
    </message>
    <message>
        <source>Cut a margin away at the bottom.</source>
        <translation>Rogner une marge en bas.</translation>
    </message>
    <message>
        <source>Count the bottom margin in pixels.</source>
        <translation>Compter la marge du bas en pixels.</translation>
    </message>
    <message>
        <source>Count the bottom margin in percent of the height.</source>
        <translation>Compter la marge du bas en pourcentage de la hauteur.</translation>
    </message>
    <message>
        <source>Give the photo a new width.</source>
        <translation>Donner une nouvelle largeur à la photo.</translation>
    </message>
    <message>
        <source>Give the new width in pixels.</source>
        <translation>Indiquer la nouvelle largeur en pixels.</translation>
    </message>
    <message>
        <source>Give the new width in percent of the photo&apos;s width.</source>
        <translation>Indiquer la nouvelle largeur en pourcentage de la largeur de la photo.</translation>
    </message>
    <message>
        <source>Give the photo a new height.</source>
        <translation>Donner une nouvelle hauteur à la photo.</translation>
    </message>
    <message>
        <source>Give the new height in pixels.</source>
        <translation>Indiquer la nouvelle hauteur en pixels.</translation>
    </message>
    <message>
        <source>Give the new height in percent of the photo&apos;s height.</source>
        <translation>Indiquer la nouvelle hauteur en pourcentage de la hauteur de la photo.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Resize with a filter that averages every pixel under each new pixel, so fine detail (fences, fabrics, foliage) does not turn into false patterns when shrinking. Slower than the plain resize.</source>
        <translation>Redimensionner avec un filtre qui fait la moyenne de tous les pixels sous chaque nouveau pixel, pour que les détails fins (clôtures, tissus, feuillages) ne forment pas de faux motifs à la réduction. Plus lent que le redimensionnement simple.</translation>
    </message>
    <message>
        <source>Resize mode</source>
        <translation>Mode de redimensionnement</translation>
    </message>
    <message>
        <source>Width / height: each side by its own value. Long edge, Short edge: that side becomes the Width value in pixels, the other follows. Fit within W x H: the picture keeps its ratio and fits inside Width x Height pixels.</source>
        <translation>Largeur / hauteur : chaque côté selon sa propre valeur. Grand côté, Petit côté : ce côté prend la valeur de Largeur en pixels, l&apos;autre suit. Tenir dans L x H : l&apos;image garde ses proportions et tient dans Largeur x Hauteur pixels.</translation>
    </message>
    <message>
        <source>A picture already small enough keeps its size: it is never enlarged, and a file with nothing else to do is copied as it is.</source>
        <translation>Une image déjà assez petite garde sa taille : elle n&apos;est jamais agrandie, et un fichier sans autre opération est copié tel quel.</translation>
    </message>
    <message>
        <source>Resize result</source>
        <translation>Résultat du redimensionnement</translation>
    </message>
    <message>
        <source>What the resize makes of the photo on show.</source>
        <translation>Ce que le redimensionnement fait de la photo affichée.</translation>
    </message>
    <message>
        <source>Write each result over its source file.</source>
        <translation>Écrire chaque résultat par-dessus son fichier source.</translation>
    </message>
    <message>
        <source>Write each result into the folder below, under the name below.</source>
        <translation>Écrire chaque résultat dans le dossier ci-dessous, sous le nom ci-dessous.</translation>
    </message>
    <message>
        <source>Export folder</source>
        <translation>Dossier d&apos;export</translation>
    </message>
    <message>
        <source>The folder the results are written into: type it, or choose it with &quot;...&quot;.</source>
        <translation>Le dossier où les résultats sont écrits : saisissez-le, ou choisissez-le avec « ... ».</translation>
    </message>
    <message>
        <source>Choose export folder</source>
        <translation>Choisir le dossier d&apos;export</translation>
    </message>
    <message>
        <source>Choose the folder the results are written into.</source>
        <translation>Choisir le dossier où les résultats sont écrits.</translation>
    </message>
    <message>
        <source>Name of exported files</source>
        <translation>Nom des fichiers exportés</translation>
    </message>
    <message>
        <source>Name of each exported file, before its extension: {name} the source&apos;s name, {ext} its extension, {n} the position in the run ({n:3} zero-padded), {width} {height} the result&apos;s size, {date} the capture date. Files added with their folder keep their subfolders in the export folder.</source>
        <translation>Nom de chaque fichier exporté, avant son extension : {name} le nom de la source, {ext} son extension, {n} la position dans le traitement ({n:3} complété par des zéros), {width} {height} la taille du résultat, {date} la date de prise de vue. Les fichiers ajoutés avec leur dossier gardent leurs sous-dossiers dans le dossier d&apos;export.</translation>
    </message>
    <message>
        <source>Metadata to keep</source>
        <translation>Métadonnées à garder</translation>
    </message>
    <message>
        <source>Which of the source&apos;s metadata (EXIF, XMP, IPTC, colour profile) the results keep.</source>
        <translation>Quelles métadonnées de la source (EXIF, XMP, IPTC, profil de couleur) les résultats gardent.</translation>
    </message>
    <message>
        <source>Save as format</source>
        <translation>Format d&apos;enregistrement</translation>
    </message>
    <message>
        <source>The format of the results: each source&apos;s own, or one for all.</source>
        <translation>Le format des résultats : celui de chaque source, ou un seul pour tous.</translation>
    </message>
    <message>
        <source>JPEG colour subsampling</source>
        <translation>Sous-échantillonnage des couleurs JPEG</translation>
    </message>
    <message>
        <source>4:2:0 halves the colour resolution for smaller files; 4:4:4 keeps it whole.</source>
        <translation>4:2:0 divise par deux la résolution des couleurs pour des fichiers plus petits ; 4:4:4 la garde entière.</translation>
    </message>
    <message>
        <source>JPEG quality same as source</source>
        <translation>Qualité JPEG identique à la source</translation>
    </message>
    <message>
        <source>Save a JPEG with the quality its source was saved with, when it can be told.</source>
        <translation>Enregistrer un JPEG avec la qualité de sa source, quand elle peut être déterminée.</translation>
    </message>
    <message>
        <source>Turn, mirror and cut a JPEG without decoding it again when the result allows it, so no quality is lost.</source>
        <translation>Faire pivoter, retourner et rogner un JPEG sans le décoder à nouveau quand le résultat le permet, pour ne perdre aucune qualité.</translation>
    </message>
    <message>
        <source>PNG compression</source>
        <translation>Compression PNG</translation>
    </message>
    <message>
        <source>How hard PNG files are compressed: faster or smaller; the pictures are the same.</source>
        <translation>Force de compression des fichiers PNG : plus rapide ou plus petit ; les images sont identiques.</translation>
    </message>
    <message>
        <source>TIFF compression</source>
        <translation>Compression TIFF</translation>
    </message>
    <message>
        <source>How TIFF files are compressed; every choice keeps the picture exactly.</source>
        <translation>Mode de compression des fichiers TIFF ; chaque choix garde l&apos;image à l&apos;identique.</translation>
    </message>
    <message>
        <source>%1, picture</source>
        <translation>%1, image</translation>
    </message>
    <message>
        <source>The picture beside %1.</source>
        <translation>L&apos;image à côté de %1.</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>by pixel</source>
        <translation>en pixels</translation>
    </message>
    <message>
        <source>by percentage</source>
        <translation>en pourcentage</translation>
    </message>
    <message>
        <source>In pixels, 0 to %1. The Up and Down keys step it.</source>
        <translation>En pixels, de 0 à %1. Les flèches haut et bas font varier la valeur.</translation>
    </message>
    <message>
        <source>In percent, 0 to %1. The Up and Down keys step it.</source>
        <translation>En pourcentage, de 0 à %1. Les flèches haut et bas font varier la valeur.</translation>
    </message>
    <message>
        <source>%1 x %2 -&gt; %3 x %4</source>
        <translation>%1 x %2 -&gt; %3 x %4</translation>
    </message>
    <message>
        <source>, ratio kept</source>
        <translation>, proportions gardées</translation>
    </message>
    <message>
        <source>, ratio %1 -&gt; %2</source>
        <translation>, proportions %1 -&gt; %2</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Sans perte</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Quality of JPEG, WebP and AVIF results, 1 to 100: higher keeps more detail in larger files. Each format keeps its own. The Up and Down keys step it.</source>
        <translation>Qualité des résultats JPEG, WebP et AVIF, de 1 à 100 : plus elle est haute, plus les détails sont gardés, dans des fichiers plus gros. Chaque format garde la sienne. Les flèches haut et bas la font varier.</translation>
    </message>
    <message>
        <source>WebP lossless</source>
        <translation>WebP sans perte</translation>
    </message>
    <message>
        <source>Save WebP results without loss: larger files, the picture kept exactly.</source>
        <translation>Enregistrer les résultats WebP sans perte : fichiers plus gros, image gardée à l&apos;identique.</translation>
    </message>
    <message>
        <source>Move replaced files to the Trash</source>
        <translation>Mettre les fichiers remplacés à la corbeille</translation>
    </message>
    <message>
        <source>If a file is there:</source>
        <translation>Si un fichier existe :</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Keep it, report an error</source>
        <translation>Le garder, signaler une erreur</translation>
    </message>
    <message>
        <source>Keep both, number the new one</source>
        <translation>Garder les deux, numéroter le nouveau</translation>
    </message>
    <message>
        <source>Replace it</source>
        <translation>Le remplacer</translation>
    </message>
    <message>
        <source>Before a result replaces a file (its original, or a file already at its name), move that file to the Trash, where the desktop can restore it. In both modes.</source>
        <translation>Avant qu&apos;un résultat remplace un fichier (son original, ou un fichier qui porte déjà son nom), mettre ce fichier à la corbeille, d&apos;où le bureau peut le restaurer. Dans les deux modes.</translation>
    </message>
    <message>
        <source>If a file is there</source>
        <translation>Si un fichier existe</translation>
    </message>
    <message>
        <source>When another file already has a result&apos;s name. Automatic: in a folder of photos being processed it is kept and that photo reported as an error; in an export folder holding none of them, earlier results are replaced. Keep it: never replaced, the photo reported as an error. Keep both: the result takes a free name, such as IMG_0005-1.jpg. Replace it: replaced (to the Trash first when that is ticked). Another photo of the run is never replaced.</source>
        <translation>Quand un autre fichier porte déjà le nom d&apos;un résultat. Automatique : dans un dossier de photos en cours de traitement, il est gardé et la photo signalée en erreur ; dans un dossier d&apos;export qui n&apos;en contient aucune, les résultats précédents sont remplacés. Le garder : jamais remplacé, la photo signalée en erreur. Garder les deux : le résultat prend un nom libre, comme IMG_0005-1.jpg. Le remplacer : remplacé (d&apos;abord mis à la corbeille si c&apos;est coché). Aucune autre photo du lot n&apos;est jamais remplacée.</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1: no picture</source>
        <translation>%1 : pas d&apos;image</translation>
    </message>
    <message>
        <source>%1: beyond the limit</source>
        <translation>%1 : au-delà de la limite</translation>
    </message>
    <message>
        <source>%1 = %2 x %3 px</source>
        <translation>%1 = %2 x %3 px</translation>
    </message>
    <message>
        <source>%1, no picture</source>
        <translation>%1, pas d&apos;image</translation>
    </message>
    <message>
        <source>%1, beyond the limit</source>
        <translation>%1, au-delà de la limite</translation>
    </message>
</context>
<context>
    <name>TwFileListPane</name>
    <message>
        <source>File list pane</source>
        <translation>Panneau de la liste des fichiers</translation>
    </message>
    <message>
        <source>FileListBar</source>
        <translation>Liste des fichiers</translation>
    </message>
</context>
<context>
    <name>TwFileListView</name>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>File list</source>
        <translation>Liste des fichiers</translation>
    </message>
    <message>
        <source>The files a batch works on, with their type and status.</source>
        <translation>Les fichiers traités par un lot, avec leur type et leur état.</translation>
    </message>
    <message>
        <source>File list columns</source>
        <translation>Colonnes de la liste des fichiers</translation>
    </message>
    <message>
        <source>File list, horizontal position</source>
        <translation>Liste des fichiers, position horizontale</translation>
    </message>
    <message>
        <source>Moves the list&apos;s columns sideways.</source>
        <translation>Déplace les colonnes de la liste latéralement.</translation>
    </message>
    <message>
        <source>File list, vertical position</source>
        <translation>Liste des fichiers, position verticale</translation>
    </message>
    <message>
        <source>Moves through a long list of files.</source>
        <translation>Fait défiler une longue liste de fichiers.</translation>
    </message>
    <message>
        <source>The columns of the file list.</source>
        <translation>Les colonnes de la liste des fichiers.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>1 file added</source>
        <translation>1 fichier ajouté</translation>
    </message>
    <message>
        <source>%1 files added</source>
        <translation>%1 fichiers ajoutés</translation>
    </message>
    <message>
        <source>, %1 listed already</source>
        <translation>, %1 déjà dans la liste</translation>
    </message>
    <message>
        <source>&amp;Resize selected files</source>
        <translation>&amp;Redimensionner les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>&amp;Add Files ...</source>
        <translation>&amp;Ajouter des fichiers ...</translation>
    </message>
    <message>
        <source>&amp;Delete selected Files</source>
        <translation>&amp;Retirer les fichiers sélectionnés</translation>
    </message>
</context>
<context>
    <name>TwProgressDlg</name>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>How much of the work is done.</source>
        <translation>La part du travail déjà faite.</translation>
    </message>
    <message>
        <source>Current file</source>
        <translation>Fichier en cours</translation>
    </message>
    <message>
        <source>The file being worked on.</source>
        <translation>Le fichier en cours de traitement.</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Échap</translation>
    </message>
    <message>
        <source>Stop the batch after the current file</source>
        <translation>Arrêter le lot après le fichier en cours</translation>
    </message>
    <message>
        <source>Stop after the current file</source>
        <translation>Arrêter après le fichier en cours</translation>
    </message>
    <message>
        <source>Press Esc to stop the batch before the next file.</source>
        <translation>Appuyez sur Échap pour arrêter le lot avant le fichier suivant.</translation>
    </message>
</context>
<context>
    <name>TwUpDown</name>
    <message>
        <source>%1, up and down</source>
        <translation>%1, plus et moins</translation>
    </message>
    <message>
        <source>Steps %1 by one.</source>
        <translation>Change %1 d&apos;une unité.</translation>
    </message>
    <message>
        <source>Increase %1</source>
        <translation>Augmenter %1</translation>
    </message>
    <message>
        <source>Adds one to %1.</source>
        <translation>Ajoute un à %1.</translation>
    </message>
    <message>
        <source>Decrease %1</source>
        <translation>Diminuer %1</translation>
    </message>
    <message>
        <source>Takes one from %1.</source>
        <translation>Retire un à %1.</translation>
    </message>
</context>
<context>
    <name>UserMessages</name>
    <message>
        <source>Please input a value between %1 and %2.</source>
        <translation>Veuillez saisir une valeur entre %1 et %2.</translation>
    </message>
    <message>
        <source>Please input digits.</source>
        <translation>Veuillez saisir uniquement des chiffres.</translation>
    </message>
    <message>
        <source>Please input a value between 0 and 360.</source>
        <translation>Veuillez saisir une valeur entre 0 et 360.</translation>
    </message>
    <message>
        <source>Please input a value between 1 and 100.</source>
        <translation>Veuillez saisir une valeur entre 1 et 100.</translation>
    </message>
    <message>
        <source>Export file error : %1</source>
        <translation>Erreur d&apos;exportation du fichier : %1</translation>
    </message>
    <message>
        <source>Load file error : %1</source>
        <translation>Erreur de chargement du fichier : %1</translation>
    </message>
    <message>
        <source>Cut process error : %1</source>
        <translation>Erreur lors du recadrage : %1</translation>
    </message>
    <message>
        <source>Flip process error : %1</source>
        <translation>Erreur lors du retournement : %1</translation>
    </message>
    <message>
        <source>Resize process error : %1</source>
        <translation>Erreur lors du redimensionnement : %1</translation>
    </message>
    <message>
        <source>Rotate process error : %1</source>
        <translation>Erreur lors de la rotation : %1</translation>
    </message>
    <message>
        <source>the margins leave nothing of the picture</source>
        <translation>les marges ne laissent rien de l&apos;image</translation>
    </message>
</context>
<context>
    <name>WorkRunner</name>
    <message>
        <source>%1 files: %2 OK, %3 errors, %4 s</source>
        <translation>%1 fichiers : %2 OK, %3 erreurs, %4 s</translation>
    </message>
    <message>
        <source>, %1 not done (stopped)</source>
        <translation>, %1 non traités (arrêté)</translation>
    </message>
    <message>
        <source>; 1 original moved to the Trash.</source>
        <translation>; 1 original mis à la corbeille.</translation>
    </message>
    <message>
        <source>; %1 originals moved to the Trash.</source>
        <translation>; %1 originaux mis à la corbeille.</translation>
    </message>
    <message>
        <source>Batch not started, no file touched: %1</source>
        <translation>Lot non démarré, aucun fichier modifié : %1</translation>
    </message>
    <message>
        <source>1 replaced file moved to the Trash.</source>
        <translation>1 fichier remplacé mis à la corbeille.</translation>
    </message>
    <message numerus="yes">
        <source>%n replaced files moved to the Trash.</source>
        <translation>
            <numerusform>%n fichier remplacé mis à la corbeille.</numerusform>
            <numerusform>%n fichiers remplacés mis à la corbeille.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>no such file or folder</source>
        <translation>fichier ou dossier introuvable</translation>
    </message>
    <message>
        <source> or </source>
        <translation> ou </translation>
    </message>
    <message>
        <source>not an image file (%1)</source>
        <translation>pas un fichier image (%1)</translation>
    </message>
    <message>
        <source>no image files in this folder</source>
        <translation>aucun fichier image dans ce dossier</translation>
    </message>
    <message>
        <source>the export folder, not read</source>
        <translation>le dossier d&apos;export, non lu</translation>
    </message>
    <message>
        <source>folder cannot be read</source>
        <translation>le dossier ne peut pas être lu</translation>
    </message>
    <message>
        <source>link to a folder, not followed</source>
        <translation>lien vers un dossier, non suivi</translation>
    </message>
</context>
</TS>
