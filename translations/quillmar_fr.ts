<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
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
</context>
<context>
    <name>Export</name>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Le dossier %1 ne peut pas être créé.</translation>
    </message>
    <message>
        <source>The original is in %1.</source>
        <translation>L&apos;original se trouve dans %1.</translation>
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
</context>
</TS>
